#include <gtest/gtest.h>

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
  EXPECT_EQ(out.error(), "mismatched tag at line 1, column 15");
}

}  // namespace
}  // namespace quillet
