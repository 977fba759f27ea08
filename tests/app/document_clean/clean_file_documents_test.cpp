// The document cleaners as the clean-file flow reaches them.
#include <gtest/gtest.h>

#include "app/file_clean/clean_file.hpp"
#include "tests/app/document_clean/document_test_support.hpp"
#include "tests/support/test_files.hpp"

namespace quillet {
namespace {

using testing_documents::read_back;
using testing_files::fixture;
using testing_files::read_bytes;
using testing_files::TempDir;
using testing_files::write_bytes;

core::Result<FileCleanResult> clean(const std::filesystem::path& path) {
  return clean_file(path, 50, core::RedactionMode::Mask, {}, available_cleaners());
}

TEST(CleanFileDocuments, CopiesKeepTheirFormatAndOpen) {
  struct Case {
    std::string fixture;
    std::string name;
    std::string output;
    std::string gone;  // an address the source holds and the copy must not
  };
  const std::vector<Case> cases = {
      {"docx/parts.docx", "Report.DOCX", "Report.clean.docx", "ann@example.com"},
      {"xlsx/people.xlsx", "people.xlsx", "people.clean.xlsx", "dee@example.org"},
      {"xlsx/macros.xlsm", "budget.XLSM", "budget.clean.xlsm", "gus@example.com"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string source = read_bytes(fixture(c.fixture));
    write_bytes(dir / c.name, source);
    auto result = clean(dir / c.name);
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(result->output_path, dir / c.output);
    EXPECT_TRUE(result->format_preserved);
    EXPECT_GT(result->findings_count, 0u);
    EXPECT_EQ(read_bytes(dir / c.name), source);
    const std::string read = to_json_text(read_back(dir / c.output));
    EXPECT_EQ(read.find(c.gone), std::string::npos) << read;
    EXPECT_NE(read.find("[Masked_Email_1]"), std::string::npos) << read;
  }
}

TEST(CleanFileDocuments, NotAPackageFailsAndWritesNothing) {
  struct Case {
    std::string name;
    std::string output;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"notes.docx", "notes.clean.docx", "couldn't parse DOCX: Not a zip archive"},
      {"book.xlsx", "book.clean.xlsx", "couldn't open spreadsheet: Not a zip archive"},
      {"book.xlsm", "book.clean.xlsm", "couldn't open spreadsheet: Not a zip archive"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    write_bytes(dir / c.name, "just text, write ann@example.com\n");
    auto result = clean(dir / c.name);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), c.message);
    EXPECT_FALSE(std::filesystem::exists(dir / c.output));
  }
}

}  // namespace
}  // namespace quillet
