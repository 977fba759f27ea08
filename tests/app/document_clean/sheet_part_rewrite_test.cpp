/*
 * Checks the rewriting of spreadsheet XML by comparing whole fragments byte for byte. The local
 * rewrite() builds the sheet renames and cleans the part with the same TextCleaner, which hands
 * out numbered placeholders and counts findings. The table test gives each case a fresh cleaner,
 * so its numbers start at 1, while the rename test keeps one cleaner through three parts, so that
 * a sheet's new name is the same in each. The last test covers XML that is not well formed.
 */
#include <gtest/gtest.h>

#include "app/document_clean/sheet_part_rewrite.hpp"

namespace quillet {
namespace {

constexpr core::Sensitivity SENSITIVITY = 50;

// findings is compared with the cleaner's own count, which goes up for a repeated value too: the
// phonetic run repeats the address of the joined runs, so one placeholder stands for 2 findings.
struct RewriteCase {
  std::string what;
  std::string input;
  std::string output;
  std::uint64_t findings;
};

core::Result<std::string> rewrite(std::string_view xml, TextCleaner& cleaner,
                                  const std::vector<std::string>& sheets = {}) {
  // The renames draw on the cleaner that also cleans the part, so sheet names and cell text share
  // one numbering. Without sheets there is nothing to rename.
  const SheetRenames renames(sheets, cleaner);
  return rewrite_sheet_part(xml, renames, cleaner);
}

// Text without findings keeps its bytes, bare quotes included, while changed text is escaped anew:
// the quotes around Arial,Bold come back as references. Joined runs put the whole placeholder into
// the first run and leave the second empty.
TEST(SheetPartRewrite, CleansCellTextAndKeepsEverythingElse) {
  // A formula with a value in its text or its result cannot stay, since recalculating could bring
  // the value back; the cell becomes an inline string of its cleaned result. Cells that share the
  // formula lose it as well: A2 and A3 refer to A1 by si 0, so A2 becomes the text x and A3 keeps
  // its error value, while B1 and B2 with si 1 are untouched. A card number also becomes an inline
  // string, as a placeholder is no number; 5551234567 stays numeric.
  const std::vector<RewriteCase> cases = {
      {"byte-order mark, declaration and line ends outside text stay",
       "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<sst>\r\n<si><t>ann@example.com</t></si>\r\n</sst>",
       "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<sst>\r\n<si><t>[Masked_Email_1]</t></si>\r\n</sst>", 1},
      {"prefixed t by local name, attributes as written",
       "<x:sst xmlns:x='u'><x:si><x:t xml:space = 'preserve' > ann@example.com </x:t></x:si></x:sst>",
       "<x:sst xmlns:x='u'><x:si><x:t xml:space = 'preserve' > [Masked_Email_1] </x:t></x:si></x:sst>", 1},
      {"text without findings keeps its bytes", "<si><t>Tom's \"list\" > 2</t></si>",
       "<si><t>Tom's \"list\" > 2</t></si>", 0},
      {"references are part of the text", "<si><t>dee@example.org&amp;eve@example.net</t></si>",
       "<si><t>[Masked_Email_1]&amp;[Masked_Email_2]</t></si>", 2},
      {"text split by a line end is one text", "<si><t>ann@example.com\r\nbob@example.org</t></si>",
       "<si><t>[Masked_Email_1]\n[Masked_Email_2]</t></si>", 2},
      {"CDATA is carried over", "<si><t><![CDATA[ann@example.com]]></t></si>",
       "<si><t><![CDATA[ann@example.com]]></t></si>", 0},
      {"rich-text runs are joined, phonetic runs are apart",
       "<si><r><rPr><b/></rPr><t>ann@</t></r><r><t>example.com</t></r><rPh><t>ann@example.com</t></rPh></si>",
       "<si><r><rPr><b/></rPr><t>[Masked_Email_1]</t></r><r><t></t></r><rPh><t>[Masked_Email_1]</t></rPh></si>", 2},
      {"empty and self-closing text elements", "<si><t/><t></t></si>", "<si><t/><t></t></si>", 0},
      {"a formula whose text holds a secret becomes its cleaned value",
       "<row><c r=\"C1\" s=\"2\" t=\"str\"><f>A1&amp;\"bob@example.org\"</f><v>x bob@example.org</v></c></row>",
       "<row><c r=\"C1\" s=\"2\" t=\"inlineStr\"><is><t xml:space=\"preserve\">x [Masked_Email_1]</t></is></c></row>", 2},
      {"a formula whose result holds a secret too",
       "<row><c r=\"C1\" t=\"str\"><f>UPPER(A1)</f><v>BOB@EXAMPLE.ORG</v></c></row>",
       "<row><c r=\"C1\" t=\"inlineStr\"><is><t xml:space=\"preserve\">[Masked_Email_1]</t></is></c></row>", 1},
      {"a number that is a card number becomes text",
       "<row><c r=\"B1\"><v>4111111111111111</v></c><c r=\"B2\"><v>5551234567</v></c></row>",
       "<row><c r=\"B1\" t=\"inlineStr\"><is><t xml:space=\"preserve\">[Masked_CreditCard_1]</t></is></c>"
       "<c r=\"B2\"><v>5551234567</v></c></row>", 1},
      {"the cells of a shared formula become values when the cell that holds its text does",
       "<row><c r=\"A1\" t=\"str\"><f t=\"shared\" ref=\"A1:A3\" si=\"0\">B1&amp;\"@example.com\"</f>"
       "<v>ann@example.com</v></c><c r=\"A2\" t=\"str\"><f t=\"shared\" si=\"0\"/><v>x</v></c>"
       "<c r=\"A3\" s=\"1\" t=\"e\"><f t=\"shared\" si=\"0\"/><v>#VALUE!</v></c>"
       "<c r=\"B1\"><f t=\"shared\" ref=\"B1:B2\" si=\"1\">C1*2</f><v>2</v></c>"
       "<c r=\"B2\"><f t=\"shared\" si=\"1\"/><v>4</v></c></row>",
       "<row><c r=\"A1\" t=\"inlineStr\"><is><t xml:space=\"preserve\">[Masked_Email_1]</t></is></c>"
       "<c r=\"A2\" t=\"inlineStr\"><is><t xml:space=\"preserve\">x</t></is></c>"
       "<c r=\"A3\" s=\"1\" t=\"e\"><v>#VALUE!</v></c>"
       "<c r=\"B1\"><f t=\"shared\" ref=\"B1:B2\" si=\"1\">C1*2</f><v>2</v></c>"
       "<c r=\"B2\"><f t=\"shared\" si=\"1\"/><v>4</v></c></row>", 1},
      {"shared-string indexes, booleans and formulas without secrets stay",
       "<row><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"A2\" t=\"b\"><v>1</v></c><c r=\"A3\"><f>SUM(A1:A2)</f><v>3</v></c></row>",
       "<row><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"A2\" t=\"b\"><v>1</v></c><c r=\"A3\"><f>SUM(A1:A2)</f><v>3</v></c></row>", 0},
      {"headers, footers, validation messages and link texts",
       "<x><headerFooter><oddHeader>&amp;L ann@example.com</oddHeader><oddFooter>bob@example.org</oddFooter></headerFooter>"
       "<dataValidation prompt=\"ann@example.com\" error='x'/><hyperlink ref=\"A1\" display=\"bob@example.org\"/></x>",
       "<x><headerFooter><oddHeader>&amp;L [Masked_Email_1]</oddHeader><oddFooter>[Masked_Email_2]</oddFooter></headerFooter>"
       "<dataValidation prompt=\"[Masked_Email_1]\" error='x'/><hyperlink ref=\"A1\" display=\"[Masked_Email_2]\"/></x>", 4},
      {"a header's codes stay codes when a value follows them without a space",
       "<x><oddHeader>&amp;Cann@example.com&amp;R&amp;\"Arial,Bold\"&amp;12bob@example.org&amp;&amp;x</oddHeader>"
       "<evenFooter>&amp;KFF0000cat@example.net&amp;P</evenFooter></x>",
       "<x><oddHeader>&amp;C[Masked_Email_1]&amp;R&amp;&quot;Arial,Bold&quot;&amp;12[Masked_Email_2]&amp;&amp;x</oddHeader>"
       "<evenFooter>&amp;KFF0000[Masked_Email_3]&amp;P</evenFooter></x>", 3},
      {"a header's doubled ampersand is read as the one Excel shows",
       "<x><oddHeader>&amp;Lpassword: Tr0ub4dor&amp;&amp;3xyz &amp;&amp; more&amp;R</oddHeader></x>",
       "<x><oddHeader>&amp;Lpassword: [HIDDEN_CREDENTIAL_1] &amp;&amp; more&amp;R</oddHeader></x>", 1},
      {"a filter's values, a validation list and a conditional format's formula",
       "<x><autoFilter ref=\"A1:B9\"><filterColumn colId=\"0\"><filters><filter val=\"ann@example.com\"/></filters>"
       "</filterColumn><filterColumn colId=\"1\"><customFilters><customFilter val=\"*bob@example.org\"/></customFilters>"
       "</filterColumn></autoFilter><cfRule type=\"expression\"><formula>A1=\"cat@example.net\"</formula></cfRule>"
       "<dataValidations><dataValidation type=\"list\"><formula1>\"yes,no,dee@example.org\"</formula1></dataValidation>"
       "<dataValidation type=\"whole\"><formula1>1</formula1><formula2>10</formula2></dataValidation></dataValidations>"
       "<x14:dataValidation><x14:formula1><xm:f>\"eve@example.net,no\"</xm:f></x14:formula1></x14:dataValidation></x>",
       "<x><autoFilter ref=\"A1:B9\"><filterColumn colId=\"0\"><filters><filter val=\"[Masked_Email_4]\"/></filters>"
       "</filterColumn><filterColumn colId=\"1\"><customFilters><customFilter val=\"*[Masked_Email_5]\"/></customFilters>"
       "</filterColumn></autoFilter><cfRule type=\"expression\"><formula>&quot;A1=&quot;&quot;[Masked_Email_1]&quot;&quot;&quot;</formula>"
       "</cfRule><dataValidations><dataValidation type=\"list\"><formula1>&quot;yes,no,[Masked_Email_2]&quot;</formula1>"
       "</dataValidation><dataValidation type=\"whole\"><formula1>1</formula1><formula2>10</formula2></dataValidation>"
       "</dataValidations><x14:dataValidation><x14:formula1><xm:f>&quot;[Masked_Email_3],no&quot;</xm:f></x14:formula1>"
       "</x14:dataValidation></x>", 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TextCleaner cleaner(SENSITIVITY, core::RedactionMode::Mask, {}, core::TokenKey{});
    auto out = rewrite(c.input, cleaner);
    ASSERT_TRUE(out.ok()) << out.error();
    EXPECT_EQ(*out, c.output);
    EXPECT_EQ(cleaner.findings_count(), c.findings);
  }
}

TEST(SheetPartRewrite, RenamedSheetsAreFollowedByFormulasAndNames) {
  TextCleaner cleaner(SENSITIVITY, core::RedactionMode::Mask, {}, core::TokenKey{});
  // Only the first name holds a value; references to Plain must come out as they were.
  const std::vector<std::string> sheets = {"ann@example.com", "Plain"};
  auto workbook = rewrite(
      "<workbook><sheets><sheet name=\"ann@example.com\" sheetId=\"1\"/><sheet name=\"Plain\" sheetId=\"2\"/></sheets>"
      "<definedNames><definedName name=\"a\">'ann@example.com'!$A$1</definedName>"
      "<definedName name=\"b\">\"bob@example.org\"</definedName></definedNames></workbook>",
      cleaner, sheets);
  ASSERT_TRUE(workbook.ok()) << workbook.error();
  // The new sheet name has no brackets around the placeholder, because Excel allows none in sheet
  // names; the quoted text in the second defined name keeps them. The first defined name must
  // follow the rename, or it would refer to a sheet that no longer exists.
  EXPECT_EQ(*workbook,
            "<workbook><sheets><sheet name=\"Masked_Email_1\" sheetId=\"1\"/><sheet name=\"Plain\" sheetId=\"2\"/></sheets>"
            "<definedNames><definedName name=\"a\">&apos;Masked_Email_1&apos;!$A$1</definedName>"
            "<definedName name=\"b\">&quot;[Masked_Email_2]&quot;</definedName></definedNames></workbook>");
  // The address is a sheet reference here and not text, so the cell stays a formula with its
  // result and takes the name given in the workbook part.
  auto sheet = rewrite("<row><c r=\"A1\"><f>SUM('ann@example.com'!A1:A2)+Plain!A1</f><v>3</v></c></row>", cleaner, sheets);
  ASSERT_TRUE(sheet.ok()) << sheet.error();
  EXPECT_EQ(*sheet, "<row><c r=\"A1\"><f>SUM(&apos;Masked_Email_1&apos;!A1:A2)+Plain!A1</f><v>3</v></c></row>");
  // This rule points to cells and must stay a reference, unlike the conditional format's formula
  // above, which becomes a quoted string once a text in it is masked.
  auto rule = rewrite("<dataValidation type=\"list\"><formula1>'ann@example.com'!$A$1:$A$4</formula1></dataValidation>",
                      cleaner, sheets);
  ASSERT_TRUE(rule.ok()) << rule.error();
  EXPECT_EQ(*rule, "<dataValidation type=\"list\"><formula1>&apos;Masked_Email_1&apos;!$A$1:$A$4</formula1></dataValidation>");
}

TEST(SheetPartRewrite, MalformedXmlFailsWithTheReadersMessage) {
  TextCleaner cleaner(SENSITIVITY, core::RedactionMode::Mask, {}, core::TokenKey{});
  auto out = rewrite("<sst><si><t>a</si></sst>", cleaner);
  ASSERT_FALSE(out.ok());
  // The message is compared with its position: 13 characters precede the closing si tag, which
  // arrives while t is still open.
  EXPECT_EQ(out.error(), "mismatched tag at line 1, column 15");
}

}  // namespace
}  // namespace quillet
