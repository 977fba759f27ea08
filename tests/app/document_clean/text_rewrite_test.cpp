/*
 * Pins down two rewriters that clean only the text elements of Office XML, one for sheet parts and
 * one for Word document bodies. The tables hold XML, the exact XML expected back and what should
 * be found, and each case gets a new TextCleaner. That cleaner is built without a token key, and
 * its numbering starts again with each text, so different addresses in separate elements can both
 * be number 1. Word fragments go through document(), which wraps input and expected output alike.
 */
#include <gtest/gtest.h>

#include "app/document_clean/document_text_rewrite.hpp"
#include "app/document_clean/sheet_text_rewrite.hpp"

namespace quillet {
namespace {

constexpr core::Sensitivity SENSITIVITY = 50;

struct RewriteCase {
  std::string what;
  std::string input;
  std::string output;
  std::uint64_t findings;
};

TEST(SheetTextRewrite, CleansOnlyTextElementsAndKeepsEverythingElse) {
  // A reference ends one text and begins another: the addresses on either side of an escaped
  // ampersand both become number 1, while two addresses parted by a line end are one text and get
  // 1 and 2. Runs are not joined, so ann@ and example.com in neighbouring runs stay. Plain text is
  // escaped anew even without findings.
  const std::vector<RewriteCase> cases = {
      {"byte-order mark, declaration and line ends outside text stay",
       "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<sst>\r\n<si><t>ann@example.com</t></si>\r\n</sst>",
       "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<sst>\r\n<si><t>[Masked_Email_1]</t></si>\r\n</sst>", 1},
      {"prefixed t by local name, attributes as written",
       "<x:sst xmlns:x='u'><x:si><x:t xml:space = 'preserve' > ann@example.com </x:t></x:si></x:sst>",
       "<x:sst xmlns:x='u'><x:si><x:t xml:space = 'preserve' > [Masked_Email_1] </x:t></x:si></x:sst>", 1},
      {"values, formulas and cached text results are not cell text",
       "<row><c t=\"str\"><f>A1&amp;\"bob@example.org\"</f><v>bob@example.org</v></c><c><v>5551234567</v></c></row>",
       "<row><c t=\"str\"><f>A1&amp;\"bob@example.org\"</f><v>bob@example.org</v></c><c><v>5551234567</v></c></row>",
       0},
      {"apostrophes, quotes and > come back escaped without findings",
       "<si><t>Tom's \"list\" > 2</t></si>", "<si><t>Tom&apos;s &quot;list&quot; &gt; 2</t></si>", 0},
      {"a reference splits the text and stays as written",
       "<t>dee@example.org&amp;eve@example.net</t>", "<t>[Masked_Email_1]&amp;[Masked_Email_1]</t>", 2},
      {"a character reference stays as written", "<t>caf&#233; ann@example.com</t>",
       "<t>caf&#233; [Masked_Email_1]</t>", 1},
      {"text split by a line end is one text", "<t>ann@example.com\r\nbob@example.org</t>",
       "<t>[Masked_Email_1]\n[Masked_Email_2]</t>", 2},
      {"CDATA is carried over", "<t><![CDATA[ann@example.com]]></t>", "<t><![CDATA[ann@example.com]]></t>", 0},
      {"rich-text runs are each their own text",
       "<si><r><rPr><b/></rPr><t>ann@</t></r><r><t>example.com</t></r><rPh><t>bob@example.org</t></rPh></si>",
       "<si><r><rPr><b/></rPr><t>ann@</t></r><r><t>example.com</t></r><rPh><t>[Masked_Email_1]</t></rPh></si>", 1},
      {"empty and self-closing text elements", "<si><t/><t></t></si>", "<si><t/><t></t></si>", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TextCleaner cleaner(SENSITIVITY, core::RedactionMode::Mask, {});
    auto out = rewrite_sheet_text(c.input, cleaner);
    ASSERT_TRUE(out.ok()) << out.error();
    EXPECT_EQ(*out, c.output);
    EXPECT_EQ(cleaner.findings_count(), c.findings);
  }
}

TEST(SheetTextRewrite, MalformedXmlFailsWithTheReadersMessage) {
  TextCleaner cleaner(SENSITIVITY, core::RedactionMode::Mask, {});
  auto out = rewrite_sheet_text("<sst><si><t>a</si></sst>", cleaner);
  ASSERT_FALSE(out.ok());
  // The closing si tag begins after 13 characters, and the reader's message has to come through
  // with its position.
  EXPECT_EQ(out.error(), "mismatched tag at line 1, column 15");
}

// The WordprocessingML namespace, declared on every fragment below.
std::string document(const std::string& body) {
  // The prefix w is bound to the Word namespace and o to another, so a case can use the local name
  // r in both and show that the namespace decides.
  return "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
         "xmlns:o=\"urn:other\"><w:body>" +
         body + "</w:body></w:document>";
}

TEST(DocumentTextRewrite, CleansBodyRunTextOnly) {
  // The same address goes into each case, so the cases differ only in the elements around it.
  const std::string address = "<w:t>ann@example.com</w:t>";
  const std::string masked = "<w:t>[Masked_Email_1]</w:t>";
  struct Case {
    std::string what;
    std::string before;  // around the text element
    std::string after;
    bool cleaned;
  };
  // Runs are cleaned when they stand in a paragraph, directly or within hyperlinks, and the
  // paragraph is in the body or in a table cell, nested or not. A tracked change, content control
  // or text box on the path leaves the text alone, even if a paragraph and run follow inside it.
  const std::vector<Case> cases = {
      {"run in a body paragraph", "<w:p><w:r>", "</w:r></w:p>", true},
      {"run in a hyperlink", "<w:p><w:hyperlink><w:r>", "</w:r></w:hyperlink></w:p>", true},
      {"run in a nested hyperlink", "<w:p><w:hyperlink><w:hyperlink><w:r>", "</w:r></w:hyperlink></w:hyperlink></w:p>",
       true},
      {"table cell", "<w:tbl><w:tr><w:tc><w:p><w:r>", "</w:r></w:p></w:tc></w:tr></w:tbl>", true},
      {"table nested in a cell", "<w:tbl><w:tr><w:tc><w:tbl><w:tr><w:tc><w:p><w:r>",
       "</w:r></w:p></w:tc></w:tr></w:tbl><w:p/></w:tc></w:tr></w:tbl>", true},
      {"tracked insertion", "<w:p><w:ins><w:r>", "</w:r></w:ins></w:p>", false},
      {"move", "<w:p><w:moveTo><w:r>", "</w:r></w:moveTo></w:p>", false},
      {"content control in a paragraph", "<w:p><w:sdt><w:sdtContent><w:r>", "</w:r></w:sdtContent></w:sdt></w:p>",
       false},
      {"content control around a paragraph", "<w:sdt><w:sdtContent><w:p><w:r>",
       "</w:r></w:p></w:sdtContent></w:sdt>", false},
      {"text box in a shape", "<w:p><w:r><w:pict><o:shape><w:txbxContent><w:p><w:r>",
       "</w:r></w:p></w:txbxContent></o:shape></w:pict></w:r></w:p>", false},
      {"element of another namespace", "<w:p><o:r>", "</o:r></w:p>", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TextCleaner cleaner(SENSITIVITY, core::RedactionMode::Mask, {});
    auto out = rewrite_document_text(document(c.before + address + c.after), cleaner);
    ASSERT_TRUE(out.ok()) << out.error();
    // Where the path is not followed, the address must come back unchanged and also go uncounted.
    EXPECT_EQ(*out, document(c.before + (c.cleaned ? masked : address) + c.after));
    EXPECT_EQ(cleaner.findings_count(), c.cleaned ? 1u : 0u);
  }
}

TEST(DocumentTextRewrite, TextElementsAreCleanedWholeAndOnTheirOwn) {
  // The reference &#64; is read as @, so that address is found; its element is then written anew,
  // and the apostrophe after it comes back as a reference. Without findings the bytes stay as they
  // are. An address cut between two runs is in neither text as a whole and stays.
  const std::vector<RewriteCase> cases = {
      {"without findings the bytes stay", "<w:p><w:r><w:t>Tom &amp; Jerry&apos;s</w:t></w:r></w:p>",
       "<w:p><w:r><w:t>Tom &amp; Jerry&apos;s</w:t></w:r></w:p>", 0},
      {"references are part of the element's text", "<w:p><w:r><w:t>ann&#64;example.com's</w:t></w:r></w:p>",
       "<w:p><w:r><w:t>[Masked_Email_1]&apos;s</w:t></w:r></w:p>", 1},
      {"each element numbers afresh",
       "<w:p><w:r><w:t>ann@example.com</w:t><w:t>bob@example.org</w:t></w:r></w:p>",
       "<w:p><w:r><w:t>[Masked_Email_1]</w:t><w:t>[Masked_Email_1]</w:t></w:r></w:p>", 2},
      {"an address split over two runs is not found",
       "<w:p><w:r><w:rPr><w:b/></w:rPr><w:t>bob.split</w:t></w:r><w:r><w:t>@example.org</w:t></w:r></w:p>",
       "<w:p><w:r><w:rPr><w:b/></w:rPr><w:t>bob.split</w:t></w:r><w:r><w:t>@example.org</w:t></w:r></w:p>", 0},
      {"deleted text and field instructions stay",
       "<w:p><w:r><w:delText>ann@example.com</w:delText><w:instrText>ann@example.com</w:instrText></w:r></w:p>",
       "<w:p><w:r><w:delText>ann@example.com</w:delText><w:instrText>ann@example.com</w:instrText></w:r></w:p>", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TextCleaner cleaner(SENSITIVITY, core::RedactionMode::Mask, {});
    auto out = rewrite_document_text(document(c.input), cleaner);
    ASSERT_TRUE(out.ok()) << out.error();
    EXPECT_EQ(*out, document(c.output));
    EXPECT_EQ(cleaner.findings_count(), c.findings);
  }
}

TEST(DocumentTextRewrite, SpacesLeftAtAnEdgeAreKept) {
  // Remove deletes the value and leaves the spaces around it. Word drops spaces at the edges of
  // w:t unless xml:space is preserve, so "Write to " gets the attribute. An element that has it
  // gets no second one, which would not be well-formed XML. The two spaces in the last case are
  // inside the text and need no mark.
  const std::vector<RewriteCase> cases = {
      {"marked when the edge is a space", "<w:p><w:r><w:t>Write to ann@example.com</w:t></w:r></w:p>",
       "<w:p><w:r><w:t xml:space=\"preserve\">Write to </w:t></w:r></w:p>", 1},
      {"already marked", "<w:p><w:r><w:t xml:space='preserve'>ann@example.com now</w:t></w:r></w:p>",
       "<w:p><w:r><w:t xml:space='preserve'> now</w:t></w:r></w:p>", 1},
      {"no edge space", "<w:p><w:r><w:t>a ann@example.com b</w:t></w:r></w:p>",
       "<w:p><w:r><w:t>a  b</w:t></w:r></w:p>", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TextCleaner cleaner(SENSITIVITY, core::RedactionMode::Remove, {});
    auto out = rewrite_document_text(document(c.input), cleaner);
    ASSERT_TRUE(out.ok()) << out.error();
    EXPECT_EQ(*out, document(c.output));
  }
}

}  // namespace
}  // namespace quillet
