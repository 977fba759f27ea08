// Text outside the XML the rewriters read: chunks Word reads into the body
// and legacy VML drawings.
#include <gtest/gtest.h>

#include "app/document_clean/loose_text_parts.hpp"

namespace quillet {
namespace {

TEST(LooseTextParts, ChunksWholeDrawingsBetweenTheirTags) {
  struct Case {
    std::string name;
    std::string part;
    std::string cleaned;
    std::uint64_t findings;
  };
  const std::vector<Case> cases = {
      {"word/afchunk.htm", "<html><body><a href=\"mailto:ann@example.com\">ann@example.com</a></body></html>",
       "<html><body><a href=\"mailto:[Masked_Email_1]\">[Masked_Email_1]</a></body></html>", 2},
      // A chunk in a legacy code page: its other bytes stay as they were.
      {"word/chunk.txt", "Gr\xFC\xDF" "e an bob@example.org \xE9t\xE9", "Gr\xFC\xDF" "e an [Masked_Email_1] \xE9t\xE9", 1},
      // Ids, styles and comments of a drawing are no text of the user's.
      {"xl/drawings/vmlDrawing1.vml",
       "<xml><v:shape id=\"cat@example.net\" style=\"margin-left:59.25pt\"><!-- dee@example.org -->"
       "<v:textbox><div>Press: cat@example.net<br></div></v:textbox></v:shape></xml>",
       "<xml><v:shape id=\"cat@example.net\" style=\"margin-left:59.25pt\"><!-- dee@example.org -->"
       "<v:textbox><div>Press: [Masked_Email_1]<br></div></v:textbox></v:shape></xml>", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TextCleaner cleaner(50, core::RedactionMode::Mask, {}, core::TokenKey{});
    const EntryRewrite rewrite = loose_text_rewrite(c.name, cleaner);
    ASSERT_TRUE(rewrite);
    auto cleaned = rewrite(c.part);
    ASSERT_TRUE(cleaned.ok()) << cleaned.error();
    EXPECT_EQ(*cleaned, c.cleaned);
    EXPECT_EQ(cleaner.findings_count(), c.findings);
  }
  for (const std::string_view other : {"word/document.xml", "word/media/page.htm", "word/embeddings/notes.txt",
                                       "xl/sharedStrings.xml"}) {
    EXPECT_EQ(loose_text_kind(other), LooseText::None) << other;
  }
}

}  // namespace
}  // namespace quillet
