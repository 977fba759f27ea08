// poppler runs in a child held to limits; past one, the answer is a message
// and the program itself is untouched.
#include <gtest/gtest.h>

#include "app/extract/pdf_text.hpp"
#include "tests/support/test_files.hpp"

namespace quillet {
namespace {

using testing_files::fixture;

TEST(PdfTextLimits, TextWithinTheLimitsIsTheDocumentsText) {
  auto text = extract_pdf_text(fixture("letter.pdf"));
  ASSERT_TRUE(text.ok()) << text.error();
  EXPECT_NE(text->find('@'), std::string::npos);
}

TEST(PdfTextLimits, PastALimitTheAnswerIsAMessage) {
  struct Case {
    const char* name;
    PdfTextLimits limits;
    std::string error;
  };
  const Case cases[] = {
      {"text", PdfTextLimits{std::uint64_t{1} << 30, std::chrono::seconds(30), 10}, "its text is larger than 10 bytes"},
  };
  for (const Case& c : cases) {
    auto text = extract_pdf_text(fixture("letter.pdf"), c.limits);
    ASSERT_FALSE(text.ok()) << c.name;
    EXPECT_EQ(text.error(), c.error) << c.name;
  }
  // A locked document still answers poppler's own verdict through the child.
  auto locked = extract_pdf_text(fixture("locked.pdf"));
  ASSERT_FALSE(locked.ok());
  EXPECT_EQ(locked.error(), "the document is encrypted");
}

}  // namespace
}  // namespace quillet
