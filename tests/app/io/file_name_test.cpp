/*
 * Checks how a path's extension is found and lower-cased, and how the copy's path is built from an
 * input path and an output extension. Each table row pairs an input with its exact result, and a
 * failure prints that input. Some rows hold bytes that are not valid UTF-8, as file names on Linux
 * may.
 */
#include "app/io/file_name.hpp"

#include <gtest/gtest.h>

namespace quillet {
namespace {

TEST(FileName, ExtensionRule) {
  struct Case {
    const char* path;
    const char* extension;
  };
  // Only a dot inside the last path component counts, and not one that opens it: .env has no
  // extension, while ..env splits at its second dot.
  const Case cases[] = {
      {"notes.txt", "txt"},        {"dir.d/Makefile", ""},  {".env", ""},         {"memo.", ""},
      {"data.tar.json", "json"},   {"..env", "env"},        {"/a/b/Report.DOCX", "DOCX"},
      {"bad.\xFF\xFE", ""},        {"dir/", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(file_extension(c.path), c.extension) << c.path;
}

TEST(FileName, ExtensionIsLowerCasedWithFullUnicodeRules) {
  EXPECT_EQ(lower_case_extension("Report.DOCX"), "docx");
  EXPECT_EQ(lower_case_extension("sheet.Ods"), "ods");
  EXPECT_EQ(lower_case_extension("x.ÄÖÜ"), "äöü");
  // Full lower-casing: capital I with dot above becomes i plus a combining dot.
  EXPECT_EQ(lower_case_extension("x.\xC4\xB0"), "i\xCC\x87");
}

// The copy's names, as the flow must produce them.
TEST(FileName, OutputNames) {
  struct Case {
    const char* input;
    const char* output_extension;
    const char* output;
  };
  // The given extension replaces the input's, so old.xls with txt gives old.clean.txt. A stem that
  // is not valid UTF-8 becomes output, with the folder kept.
  const Case cases[] = {
      {"notes.txt", "txt", "notes.clean.txt"},
      {"Report.DOCX", "docx", "Report.clean.docx"},
      {"budget.xlsm", "xlsm", "budget.clean.xlsm"},
      {"data.tar.json", "json", "data.tar.clean.json"},
      {"Makefile", "", "Makefile.clean"},
      {".env", "", ".env.clean"},
      {"memo.", "", "memo.clean"},
      {"old.xls", "txt", "old.clean.txt"},
      {"sheet.ods", "txt", "sheet.clean.txt"},
      {"report.pdf", "pdf", "report.clean.pdf"},
      {"locked.pdf", "txt", "locked.clean.txt"},
      {"notes.clean.txt", "txt", "notes.clean.clean.txt"},
      {"NOTES.TXT", "txt", "NOTES.clean.txt"},
      {"/home/u/docs/notes.txt", "txt", "/home/u/docs/notes.clean.txt"},
      {"dir/\xFF\xFE.txt", "txt", "dir/output.clean.txt"},
      {"\xFF", "", "output.clean"},
  };
  for (const Case& c : cases) {
    // native() compares exact characters; comparing paths goes part by part and would let a
    // doubled slash pass.
    EXPECT_EQ(output_path(c.input, c.output_extension).native(), c.output) << c.input;
  }
}

}  // namespace
}  // namespace quillet
