#include "app/file_clean/clean_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "tests/support/biff_builder.hpp"
#include "tests/support/test_files.hpp"

namespace quillet {
namespace {

using testing_files::fixture;
using testing_files::read_bytes;
using testing_files::TempDir;
using testing_files::write_bytes;

constexpr core::Sensitivity SENSITIVITY = 50;

// With the default arguments there are no format cleaners, so DOCX and XLSX fail and a PDF goes
// straight to its text. No custom patterns are passed.
core::Result<FileCleanResult> clean(const std::filesystem::path& path, const FileCleaners& cleaners = {},
                                    core::RedactionMode mode = core::RedactionMode::Mask) {
  return clean_file(path, SENSITIVITY, mode, {}, cleaners);
}

// Every route must leave the source's bytes as they were.
class CleanFile : public testing::Test {
 protected:
  // Writes the file and remembers its bytes for TearDown. A name may be used again in one test
  // only with the same bytes, since every remembered entry is compared with the file's final
  // content.
  std::filesystem::path source(const std::string& name, const std::string& bytes) {
    const auto path = dir_ / name;
    write_bytes(path, bytes);
    sources_.emplace_back(path, bytes);
    return path;
  }
  std::filesystem::path copy_fixture(const std::string& fixture_name, const std::string& name) {
    return source(name, read_bytes(fixture(fixture_name)));
  }
  // Runs even when an ASSERT ended the test early, and before dir_ is destroyed, so the files can
  // still be read.
  void TearDown() override {
    for (const auto& [path, bytes] : sources_) EXPECT_EQ(read_bytes(path), bytes) << path;
  }

  TempDir dir_;
  std::vector<std::pair<std::filesystem::path, std::string>> sources_;
};

TEST_F(CleanFile, TextFileBecomesACleanSibling) {
  const auto path = source("notes.txt", "write ann@example.com or bob@example.org\n");
  auto result = clean(path);
  ASSERT_TRUE(result.ok()) << result.error();
  EXPECT_EQ(result->output_path, dir_ / "notes.clean.txt");
  EXPECT_EQ(result->findings_count, 2u);
  EXPECT_TRUE(result->format_preserved);
  // A finding brings the score below 100; a file with nothing found scores exactly 100.
  EXPECT_LT(result->leak_score, 100);
  EXPECT_EQ(read_bytes(dir_ / "notes.clean.txt"), "write [Masked_Email_1] or [Masked_Email_2]\n");
  EXPECT_EQ(to_json_text(to_json(*result)),
            R"({"outputPath":")" + (dir_ / "notes.clean.txt").string() + R"(","findingsCount":2,"leakScore":)" +
                std::to_string(result->leak_score) + R"(,"formatPreserved":true,"places":[{"place":"text","count":2}]})");
}

TEST_F(CleanFile, OutputNamesByRoute) {
  struct Case {
    const char* name;
    const char* output;
  };
  // "clean" goes in before the last extension only, which is written in lower case. A name without
  // an extension, or with just a leading dot, gets it at the end, and a trailing dot is dropped:
  // "memo." becomes "memo.clean".
  const Case cases[] = {{"NOTES.TXT", "NOTES.clean.txt"}, {"Makefile", "Makefile.clean"}, {".env", ".env.clean"},
                        {"memo.", "memo.clean"},          {"data.tar.json", "data.tar.clean.json"}};
  for (const Case& c : cases) {
    auto result = clean(source(c.name, "key: nothing secret\n"));
    ASSERT_TRUE(result.ok()) << c.name << ": " << result.error();
    EXPECT_EQ(result->output_path.filename(), c.output);
    EXPECT_EQ(result->findings_count, 0u);
    EXPECT_EQ(result->leak_score, 100);
    // A file with nothing to hide still gets a copy, identical to the source.
    EXPECT_EQ(read_bytes(result->output_path), "key: nothing secret\n");
  }
}

TEST_F(CleanFile, RunningTwiceOverwritesAndCleaningTheCopyMakesAnother) {
  const auto path = source("notes.txt", "ann@example.com\n");
  ASSERT_TRUE(clean(path).ok());
  // The stale copy is far longer than the single newline that the next clean writes, so any of its
  // text left behind would show.
  write_bytes(dir_ / "notes.clean.txt", "a much longer stale copy that must disappear entirely\n");
  ASSERT_TRUE(clean(path, {}, core::RedactionMode::Remove).ok());
  EXPECT_EQ(read_bytes(dir_ / "notes.clean.txt"), "\n");

  // Registers the copy as a source with the bytes it already has, so TearDown also checks that
  // cleaning it leaves it alone. Its name gets a second "clean" instead of leading back to itself.
  const auto copy = source("notes.clean.txt", read_bytes(dir_ / "notes.clean.txt"));
  auto again = clean(copy);
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(again->output_path, dir_ / "notes.clean.clean.txt");
}

TEST_F(CleanFile, SpreadsheetsBecomeTextCopies) {
  // The upper-case DATA.XLS shows that the extension is matched without regard to case while the
  // stem keeps its own.
  for (const auto& [fixture_name, name, output] :
       {std::tuple{"mixed.xls", "old.xls", "old.clean.txt"}, std::tuple{"budget.ods", "sheet.ods", "sheet.clean.txt"},
        std::tuple{"mixed.xls", "DATA.XLS", "DATA.clean.txt"}}) {
    auto result = clean(copy_fixture(fixture_name, name));
    ASSERT_TRUE(result.ok()) << name << ": " << result.error();
    EXPECT_EQ(result->output_path, dir_ / output);
    EXPECT_FALSE(result->format_preserved);
  }
  // Each sheet is a "# " heading, its rows with tabs between the cells, and an empty line. A sheet
  // without rows, like Notes, keeps its heading.
  EXPECT_EQ(read_bytes(dir_ / "sheet.clean.txt"), "# Budget\nName\tAmount\nAnn\t12.5\n\n# Notes\n\n");
  const std::string old = read_bytes(dir_ / "old.clean.txt");
  EXPECT_EQ(old.find("ann@example.com"), std::string::npos);
  EXPECT_NE(old.find("mail [Masked_Email_1]"), std::string::npos);
}

// An Excel 3.0 worksheet is a bare record stream: BOF, cells, end record.
std::string excel3_worksheet(std::string_view label) {
  using testing_files::Data;
  std::string body;
  // The label's length is stored in 16 bits, so a label must stay below 65536 bytes. The text and
  // the number share row 0, so they come out as one line.
  testing_files::record(body, 0x0204, Data().cell(0, 0).u16(static_cast<std::uint16_t>(label.size())).raw(label));
  testing_files::record(body, 0x0203, Data().cell(0, 1).f64(12.5));
  return testing_files::early_worksheet(3, body);
}

TEST_F(CleanFile, Excel3WorksheetBecomesATextCopy) {
  auto result = clean(source("ledger.xls", excel3_worksheet("mail ann@example.com")));
  ASSERT_TRUE(result.ok()) << result.error();
  EXPECT_EQ(result->output_path, dir_ / "ledger.clean.txt");
  EXPECT_EQ(result->findings_count, 1u);
  EXPECT_FALSE(result->format_preserved);
  // The worksheet is built without a name, and the copy's heading is then Sheet1.
  EXPECT_EQ(read_bytes(dir_ / "ledger.clean.txt"), "# Sheet1\nmail [Masked_Email_1]\t12.5\n\n");
}

TEST_F(CleanFile, FailuresWriteNothing) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* output;
    std::string error;
  };
  const std::string not_text =
      "couldn't read this file as text (stream did not contain valid UTF-8). quillet can clean plain text/code "
      "files, PDF, DOCX, XLSX/XLSM, legacy XLS, and ODS spreadsheets.";
  // \xE9 opens a UTF-8 sequence that never ends, and \xFF can't occur in UTF-8 at all. A .zip has
  // no route of its own, so it is tried as text. cut.xls stops after 30 bytes, inside a record.
  // scan.pdf is checked for a text copy because no redactor is passed.
  const Case cases[] = {
      {"latin1.txt", "caf\xE9", "latin1.clean.txt", not_text},
      {"archive.zip", std::string("PK\x03\x04\xFF", 5), "archive.clean.zip", not_text},
      {"fake.xls", "text", "fake.clean.txt", "couldn't open spreadsheet: not an OLE2 compound file"},
      {"cut.xls", excel3_worksheet("mail ann@example.com").substr(0, 30), "cut.clean.txt",
       "couldn't open spreadsheet: damaged worksheet: a record runs past the end of the file"},
      {"Report.DOCX", "any", "Report.clean.docx", "couldn't clean DOCX: this version of quillet has no DOCX cleaner"},
      {"book.xlsm", "any", "book.clean.xlsm",
       "couldn't clean XLSX/XLSM: this version of quillet has no XLSX/XLSM cleaner"},
      {"scan.pdf", "not a pdf", "scan.clean.txt", "couldn't read PDF: not a PDF document or damaged"},
  };
  for (const Case& c : cases) {
    auto result = clean(source(c.name, c.bytes));
    ASSERT_FALSE(result.ok()) << c.name;
    EXPECT_EQ(result.error(), c.error);
    EXPECT_FALSE(std::filesystem::exists(dir_ / c.output)) << c.output;
  }
}

// Stand-ins for the format-preserving cleaners, recording what they were given.
struct Calls {
  // One entry per call in the order made, such as "docx Report.DOCX".
  std::vector<std::string> seen;
};

// The cleaners hold a reference to calls, which must outlive them, but their own copy of
// pdf_answer. The DOCX and XLSX cleaners write to the sink they are given, while the PDF cleaner
// returns the new file's bytes in its answer, or an empty optional when it can't rewrite the
// document.
FileCleaners recording_cleaners(Calls& calls, core::Result<std::optional<CleanedFile>> pdf_answer) {
  FileCleaners cleaners;
  cleaners.docx = [&calls](const std::filesystem::path& path, core::Sensitivity, core::RedactionMode,
                           std::span<const core::CustomPattern>, ByteSink& out) -> core::Result<CleanedFile> {
    calls.seen.push_back("docx " + path.filename().string());
    if (auto written = out.write("new docx"); !written.ok()) return core::make_error(written.error());
    // The bytes already went to the sink, so the first field stays empty; 3 findings and a score
    // of 40 must reach the result unchanged.
    return CleanedFile{"", 3, 40, {}, {}};
  };
  cleaners.xlsx = [&calls](const std::filesystem::path& path, core::Sensitivity, core::RedactionMode,
                           std::span<const core::CustomPattern>, ByteSink& out) -> core::Result<CleanedFile> {
    calls.seen.push_back("xlsx " + path.filename().string());
    // Part of a package is written before the failure; none of it may remain.
    if (auto written = out.write("PK partial"); !written.ok()) return core::make_error(written.error());
    return core::make_error("couldn't parse spreadsheet XML: mismatched tag");
  };
  cleaners.pdf = [&calls, pdf_answer](const std::filesystem::path& path, core::Sensitivity,
                                      std::span<const core::CustomPattern>) {
    calls.seen.push_back("pdf " + path.filename().string());
    return pdf_answer;
  };
  return cleaners;
}

TEST_F(CleanFile, FormatPreservingCleanersByExtension) {
  Calls calls;
  const FileCleaners cleaners = recording_cleaners(calls, std::optional<CleanedFile>(CleanedFile{"%PDF new", 1, 70, {}, {}}));

  auto docx = clean(source("Report.DOCX", "zip bytes"), cleaners);
  ASSERT_TRUE(docx.ok());
  EXPECT_EQ(docx->output_path, dir_ / "Report.clean.docx");
  EXPECT_EQ(docx->findings_count, 3u);
  EXPECT_EQ(docx->leak_score, 40);
  EXPECT_TRUE(docx->format_preserved);
  EXPECT_EQ(read_bytes(dir_ / "Report.clean.docx"), "new docx");

  auto xlsm = clean(source("budget.XLSM", "zip bytes"), cleaners);
  ASSERT_FALSE(xlsm.ok());
  EXPECT_EQ(xlsm.error(), "couldn't parse spreadsheet XML: mismatched tag");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "budget.clean.xlsm"));
  // Nor is the temporary file the package was being written to left behind.
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
    EXPECT_FALSE(entry.path().filename().string().starts_with(".quillet-")) << entry.path();
  }

  auto pdf = clean(copy_fixture("letter.pdf", "report.pdf"), cleaners);
  ASSERT_TRUE(pdf.ok());
  EXPECT_EQ(pdf->output_path, dir_ / "report.clean.pdf");
  EXPECT_TRUE(pdf->format_preserved);
  EXPECT_EQ(read_bytes(dir_ / "report.clean.pdf"), "%PDF new");

  // The text route never asks them.
  ASSERT_TRUE(clean(source("notes.docx.txt", "plain"), cleaners).ok());
  // Each cleaner was asked exactly once. notes.docx.txt is missing from the list because only its
  // last extension counts.
  EXPECT_EQ(calls.seen, (std::vector<std::string>{"docx Report.DOCX", "xlsx budget.XLSM", "pdf report.pdf"}));
}

TEST_F(CleanFile, PdfFallsBackToItsTextWhenTheRedactorCannotRewrite) {
  const core::Result<std::optional<CleanedFile>> answers[] = {
      std::optional<CleanedFile>(),                       // encrypted
      core::make_error("couldn't parse PDF: broken xref"),  // failed: not shown
  };
  for (const auto& answer : answers) {
    Calls calls;
    // Each round writes the same fixture bytes to the same name, which keeps the remembered
    // sources consistent. The copy is overwritten.
    auto result = clean(copy_fixture("letter.pdf", "letter.pdf"), recording_cleaners(calls, answer));
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(result->output_path, dir_ / "letter.clean.txt");
    EXPECT_FALSE(result->format_preserved);
    EXPECT_EQ(result->findings_count, 1u);
    const std::string text = read_bytes(dir_ / "letter.clean.txt");
    EXPECT_NE(text.find("[Masked_Email_1]"), std::string::npos) << text;
    EXPECT_EQ(text.find("dana@example.com"), std::string::npos);
  }
  // Without a redactor in the build the fallback is all there is.
  auto result = clean(dir_ / "letter.pdf");
  ASSERT_TRUE(result.ok()) << result.error();
  EXPECT_EQ(result->output_path, dir_ / "letter.clean.txt");
}

TEST_F(CleanFile, WriteFailuresReportThePlatformsText) {
  // A directory where the copy should go: opening it for writing fails, even for root.
  const auto path = source("notes.txt", "ann@example.com\n");
  std::filesystem::create_directory(dir_ / "notes.clean.txt");
  auto blocked = clean(path);
  ASSERT_FALSE(blocked.ok());
  // Write errors come back as the system's message and number alone, without the "couldn't ..."
  // opening that the read errors have.
  EXPECT_EQ(blocked.error(), "Is a directory (os error 21)");

  // A readable text file in a directory where nobody can create files.
  auto proc = clean("/proc/self/status");
  ASSERT_FALSE(proc.ok());
  // The unnamed file is refused there, or the named one it falls back to.
  EXPECT_TRUE(proc.error() == "Operation not permitted (os error 1)" ||
              proc.error() == "No such file or directory (os error 2)")
      << proc.error();
  EXPECT_FALSE(std::filesystem::exists("/proc/self/status.clean"));
}

TEST_F(CleanFile, EncryptedPdfWhoseTextCannotBeReadEither) {
  Calls calls;
  auto result = clean(copy_fixture("locked.pdf", "locked.pdf"), recording_cleaners(calls, std::optional<CleanedFile>()));
  ASSERT_FALSE(result.ok());
  // The redactor gives no rewritten file, so the text fallback is tried, and the error is the one
  // from that second step.
  EXPECT_EQ(result.error(), "couldn't read PDF: the document is encrypted");
  EXPECT_EQ(calls.seen, std::vector<std::string>{"pdf locked.pdf"});
  // Either route could have left a copy, so both names are checked.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "locked.clean.txt"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "locked.clean.pdf"));
}

TEST_F(CleanFile, ACopyNameThatLeadsToTheSourceIsRefused) {
  const auto path = source("notes.txt", "ann@example.com\n");
  // The link's target is relative to its own directory, so it leads to the source beside it.
  // Writing through it would replace the source with its cleaned text.
  std::filesystem::create_symlink("notes.txt", dir_ / "notes.clean.txt");
  auto result = clean(path);
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(), "the copy's name " + (dir_ / "notes.clean.txt").string() + " leads to the file being cleaned");
}

TEST_F(CleanFile, NamesThatAreNotUtf8) {
  // Neither byte can occur in UTF-8, and a stem that isn't valid text is replaced as a whole by
  // "output".
  const auto path = source("\xFF\xFE.txt", "plain\n");
  auto result = clean(path);
  ASSERT_TRUE(result.ok()) << result.error();
  EXPECT_EQ(result->output_path, dir_ / "output.clean.txt");

  // Must exist before source() writes into it. Only the file's own name is replaced when it isn't
  // UTF-8; a directory keeps its name.
  std::filesystem::create_directory(dir_ / "caf\xE9");
  auto nested = clean(source("caf\xE9/notes.txt", "plain\n"));
  ASSERT_TRUE(nested.ok()) << nested.error();
  // JSON text must be valid Unicode, so the stray byte is shown as U+FFFD, whose UTF-8 form is EF
  // BF BD.
  EXPECT_EQ(to_json(*nested)["outputPath"], (dir_ / "caf\xEF\xBF\xBD/notes.clean.txt").string());
}

TEST_F(CleanFile, NewCopiesGetTheDefaultPermissions) {
  const auto path = source("notes.txt", "plain\n");
  // The source is private to its owner, so a copy that took over its permissions would end up as
  // 0600 and fail the check.
  ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
  // The umask belongs to the whole process. It is put back before the assertions, so a failure
  // can't leave it changed for other tests.
  const mode_t mask = ::umask(022);
  auto result = clean(path);
  ::umask(mask);
  ASSERT_TRUE(result.ok());
  struct stat info {};
  ASSERT_EQ(::stat(result->output_path.c_str(), &info), 0);
  // New files start from 0666, and the mask 022 takes away write access for group and others,
  // which leaves 0644. The & drops the file type bits.
  EXPECT_EQ(info.st_mode & 0777, 0644u);
}

}  // namespace
}  // namespace quillet
