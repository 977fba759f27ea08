#include "app/pdf_check/check_pdf_copy.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/pdf_clean/clean_pdf.hpp"
#include "tests/support/test_files.hpp"

namespace quillet {
namespace {

using testing_files::fixture;
using testing_files::read_bytes;

constexpr core::Sensitivity MEDIUM = 50;

std::map<std::string, std::uint64_t> by_place(const std::vector<PlaceCount>& places) {
  std::map<std::string, std::uint64_t> out;
  for (const PlaceCount& p : places) out[p.place] = p.count;
  return out;
}

// The check reads what the redactor left out: run on the source it finds
// every place's value; run on the redacted copy it finds nothing.
TEST(CheckPdfCopy, FindsWhatTheSourceHoldsAndNothingInTheCopy) {
  const std::string source = read_bytes(fixture("pdf/places.pdf"));
  const auto before = check_pdf_copy(source, MEDIUM, {});
  ASSERT_TRUE(before.ok()) << before.error();
  const auto places = by_place(*before);
  for (const char* place : {"body", "annotations", "form fields", "document properties",
                            "metadata", "outlines", "attachments"}) {
    EXPECT_GT(places.count(place) ? places.at(place) : 0u, 0u) << place;
  }

  for (const char* name : {"places.pdf", "operators.pdf", "letter.pdf", "cid_identity.pdf",
                           "shared_form.pdf", "actual_text.pdf", "libreoffice.pdf"}) {
    auto cleaned = clean_pdf(fixture(std::string("pdf/") + name), MEDIUM, {});
    ASSERT_TRUE(cleaned.ok() && cleaned->has_value()) << name;
    // The check's own reading of the pages (drawn word by word, character
    // by character, in a CID font...) sees every value the redactor found there.
    const auto unredacted = check_pdf_copy(read_bytes(fixture(std::string("pdf/") + name)), MEDIUM, {});
    ASSERT_TRUE(unredacted.ok()) << name << ": " << unredacted.error();
    const auto redacted = by_place((*cleaned)->places);
    EXPECT_GE(by_place(*unredacted)["body"], redacted.count("body") ? redacted.at("body") : 0u) << name;
    const auto after = check_pdf_copy((*cleaned)->bytes, MEDIUM, {});
    ASSERT_TRUE(after.ok()) << name << ": " << after.error();
    EXPECT_TRUE(after->empty()) << name << ": " << after->front().place << " "
                                << after->front().count;
  }
}

// The pages read beside the clean are the copy's only when the copy is the
// source byte for byte: a reading of other bytes is left untaken.
TEST(CheckPdfCopy, TakesPagesReadAheadOnlyForTheSameBytes) {
  const std::string source = read_bytes(fixture("pdf/letter.pdf"));
  auto cleaned = clean_pdf(fixture("pdf/letter.pdf"), MEDIUM, {});
  ASSERT_TRUE(cleaned.ok() && cleaned->has_value());
  ASSERT_NE((*cleaned)->bytes, source);

  PdfTextReading of_source(source, check_page_text_limits());
  const auto copy = check_pdf_copy((*cleaned)->bytes, MEDIUM, {}, &of_source);
  ASSERT_TRUE(copy.ok()) << copy.error();
  EXPECT_TRUE(copy->empty());
  EXPECT_TRUE(of_source.text().ok()) << "the reading of the source was taken for another copy";

  PdfTextReading of_copy(source, check_page_text_limits());
  const auto unchanged = check_pdf_copy(source, MEDIUM, {}, &of_copy);
  ASSERT_TRUE(unchanged.ok()) << unchanged.error();
  EXPECT_GT(by_place(*unchanged)["body"], 0u);
  EXPECT_EQ(by_place(*unchanged), by_place(*check_pdf_copy(source, MEDIUM, {})));
  EXPECT_FALSE(of_copy.text().ok()) << "the reading of the same bytes was not taken";
}

TEST(CheckPdfCopy, ACopyThatCannotBeReadBackIsNotClean) {
  const auto result = check_pdf_copy("not a PDF", MEDIUM, {});
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error().rfind("couldn't read back the PDF copy: ", 0), 0u) << result.error();
}

}  // namespace
}  // namespace quillet
