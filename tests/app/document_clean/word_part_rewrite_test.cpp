#include "app/document_clean/word_part_rewrite.hpp"

#include <gtest/gtest.h>

namespace quillet {
namespace {

constexpr core::Sensitivity SENSITIVITY = 50;

// The WordprocessingML namespace, declared on every fragment below.
std::string document(const std::string& body) {
  return "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
         "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
         "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
         "xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:o=\"urn:other\"><w:body>" +
         body + "</w:body></w:document>";
}

struct RewriteCase {
  std::string what;
  std::string input;
  std::string output;
  std::uint64_t findings;
};

void expect_rewrites(const std::vector<RewriteCase>& cases, core::RedactionMode mode = core::RedactionMode::Mask) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TextCleaner cleaner(SENSITIVITY, mode, {});
    auto out = rewrite_word_part(document(c.input), "body", cleaner);
    ASSERT_TRUE(out.ok()) << out.error();
    EXPECT_EQ(*out, document(c.output));
    EXPECT_EQ(cleaner.findings_count(), c.findings);
  }
}

TEST(WordPartRewrite, CleansRunTextWhereverItSits) {
  const std::string address = "<w:t>ann@example.com</w:t>";
  const std::string masked = "<w:t>[Masked_Email_1]</w:t>";
  const std::vector<std::pair<std::string, std::string>> around = {
      {"<w:p><w:r>", "</w:r></w:p>"},
      {"<w:p><w:hyperlink><w:hyperlink><w:r>", "</w:r></w:hyperlink></w:hyperlink></w:p>"},
      {"<w:tbl><w:tr><w:tc><w:tbl><w:tr><w:tc><w:p><w:r>", "</w:r></w:p></w:tc></w:tr></w:tbl><w:p/></w:tc></w:tr></w:tbl>"},
      {"<w:p><w:ins><w:r>", "</w:r></w:ins></w:p>"},
      {"<w:p><w:moveTo><w:r>", "</w:r></w:moveTo></w:p>"},
      {"<w:p><w:sdt><w:sdtContent><w:r>", "</w:r></w:sdtContent></w:sdt></w:p>"},
      {"<w:sdt><w:sdtContent><w:p><w:r>", "</w:r></w:p></w:sdtContent></w:sdt>"},
      {"<w:p><w:r><w:pict><v:shape><v:textbox><w:txbxContent><w:p><w:r>",
       "</w:r></w:p></w:txbxContent></v:textbox></v:shape></w:pict></w:r></w:p>"},
  };
  std::vector<RewriteCase> cases;
  for (const auto& [before, after] : around) cases.push_back({before, before + address + after, before + masked + after, 1});
  cases.push_back({"element of another namespace", "<w:p><o:r>" + address + "</o:r></w:p>",
                   "<w:p><o:r>" + address + "</o:r></w:p>", 0});
  expect_rewrites(cases);
}

TEST(WordPartRewrite, ReadsTheTextAsAReaderSeesIt) {
  expect_rewrites({
      {"without findings the bytes stay", "<w:p><w:r><w:t>Tom &amp; Jerry&apos;s</w:t></w:r></w:p>",
       "<w:p><w:r><w:t>Tom &amp; Jerry&apos;s</w:t></w:r></w:p>", 0},
      {"references are part of the text", "<w:p><w:r><w:t>ann&#64;example.com's</w:t></w:r></w:p>",
       "<w:p><w:r><w:t>[Masked_Email_1]&apos;s</w:t></w:r></w:p>", 1},
      {"a value split over runs is one value, replaced where it starts",
       "<w:p><w:r><w:rPr><w:b/></w:rPr><w:t>bob.split</w:t></w:r><w:r><w:t>@example.org now</w:t></w:r></w:p>",
       "<w:p><w:r><w:rPr><w:b/></w:rPr><w:t>[Masked_Email_1]</w:t></w:r><w:r><w:t xml:space=\"preserve\"> now</w:t></w:r></w:p>",
       1},
      {"different values get different numbers, the same value the same",
       "<w:p><w:r><w:t>ann@example.com</w:t></w:r></w:p><w:p><w:r><w:t>bob@example.org ann@example.com</w:t></w:r></w:p>",
       "<w:p><w:r><w:t>[Masked_Email_1]</w:t></w:r></w:p><w:p><w:r><w:t>[Masked_Email_2] [Masked_Email_1]</w:t></w:r></w:p>",
       3},
      {"paragraphs are separate lines, not one word",
       "<w:p><w:r><w:t>ann</w:t></w:r></w:p><w:p><w:r><w:t>@example.com</w:t></w:r></w:p>",
       "<w:p><w:r><w:t>ann</w:t></w:r></w:p><w:p><w:r><w:t>@example.com</w:t></w:r></w:p>", 0},
      {"deleted text and field instructions are texts of their own",
       "<w:p><w:r><w:delText>ann@example.com</w:delText><w:instrText> HYPERLINK \"mailto:bob@example.org\" </w:instrText></w:r></w:p>",
       "<w:p><w:r><w:delText>[Masked_Email_1]</w:delText><w:instrText xml:space=\"preserve\"> HYPERLINK "
       "&quot;mailto:[Masked_Email_2]&quot; </w:instrText></w:r></w:p>",
       2},
      {"a text box does not join its anchor's text",
       "<w:p><w:r><w:t>ann</w:t></w:r><w:r><w:pict><v:shape><w:txbxContent><w:p><w:r><w:t>x</w:t></w:r></w:p>"
       "</w:txbxContent></v:shape></w:pict></w:r><w:r><w:t>@example.com</w:t></w:r></w:p>",
       "<w:p><w:r><w:t>[Masked_Email_1]</w:t></w:r><w:r><w:pict><v:shape><w:txbxContent><w:p><w:r><w:t>x</w:t></w:r></w:p>"
       "</w:txbxContent></v:shape></w:pict></w:r><w:r><w:t></w:t></w:r></w:p>",
       1},
      {"DrawingML text", "<w:p><w:r><a:p><a:r><a:t>ann@example.com</a:t></a:r></a:p></w:r></w:p>",
       "<w:p><w:r><a:p><a:r><a:t>[Masked_Email_1]</a:t></a:r></a:p></w:r></w:p>", 1},
      {"alternative text, simple fields, tips and content control names",
       "<w:p><w:r><wp:docPr id=\"1\" name=\"Picture 1\" descr=\"ann@example.com\" title='bob@example.org'/></w:r>"
       "<w:fldSimple w:instr=\"HYPERLINK mailto:ann@example.com\"/><w:hyperlink w:tooltip=\"ann@example.com\"/>"
       "<w:sdt><w:sdtPr><w:alias w:val=\"ann@example.com\"/></w:sdtPr></w:sdt>"
       "<w:r><v:shape alt=\"ann@example.com\"/></w:r></w:p>",
       "<w:p><w:r><wp:docPr id=\"1\" name=\"Picture 1\" descr=\"[Masked_Email_1]\" title='[Masked_Email_2]'/></w:r>"
       "<w:fldSimple w:instr=\"HYPERLINK mailto:[Masked_Email_1]\"/><w:hyperlink w:tooltip=\"[Masked_Email_1]\"/>"
       "<w:sdt><w:sdtPr><w:alias w:val=\"[Masked_Email_1]\"/></w:sdtPr></w:sdt>"
       "<w:r><v:shape alt=\"[Masked_Email_1]\"/></w:r></w:p>",
       6},
  });
}

TEST(WordPartRewrite, AKeyOverManyParagraphsIsOneFinding) {
  std::string input;
  std::string output;
  const std::vector<std::string> lines = {"-----BEGIN RSA PRIVATE KEY-----",
                                          "MIIBOgIBAAJBAKj34GkxFhD90vcNLYLInFEX6Ppy1tPf9Cnzj4p4WGeKLs1Pt8Qu",
                                          "KUpRKfFLfRYC9AIKjbJTWit+CqvjWYzvQwECAwEAAQJAIJLixBy2qpFoS4DSmoEm",
                                          "-----END RSA PRIVATE KEY-----"};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    input += "<w:p><w:r><w:t>" + lines[i] + "</w:t></w:r></w:p>";
    output += "<w:p><w:r><w:t>" + std::string(i == 0 ? "[HIDDEN_PRIVATE_KEY_1]" : "") + "</w:t></w:r></w:p>";
  }
  expect_rewrites({{"PEM block", input, output, 1}});
}

TEST(WordPartRewrite, SpacesLeftAtAnEdgeAreKept) {
  expect_rewrites(
      {
          {"marked when the edge is a space", "<w:p><w:r><w:t>Write to ann@example.com</w:t></w:r></w:p>",
           "<w:p><w:r><w:t xml:space=\"preserve\">Write to </w:t></w:r></w:p>", 1},
          {"already marked", "<w:p><w:r><w:t xml:space='preserve'>ann@example.com now</w:t></w:r></w:p>",
           "<w:p><w:r><w:t xml:space='preserve'> now</w:t></w:r></w:p>", 1},
          {"no edge space", "<w:p><w:r><w:t>a ann@example.com b</w:t></w:r></w:p>",
           "<w:p><w:r><w:t>a  b</w:t></w:r></w:p>", 1},
      },
      core::RedactionMode::Remove);
}

TEST(WordPartRewrite, MalformedXmlFailsWithTheReadersMessage) {
  TextCleaner cleaner(SENSITIVITY, core::RedactionMode::Mask, {});
  auto out = rewrite_word_part(document("<w:p><w:r></w:p>"), "body", cleaner);
  ASSERT_FALSE(out.ok());
  EXPECT_EQ(out.error().substr(0, 14), "mismatched tag");
}

}  // namespace
}  // namespace quillet
