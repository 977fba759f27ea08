#include "app/extract/extract.hpp"

#include <gtest/gtest.h>

#include "tests/support/test_files.hpp"

namespace quillet {
namespace {

using testing_files::fixture;
using testing_files::TempDir;
using testing_files::write_bytes;

const std::string NOT_TEXT_TAIL =
    "). quillet can clean plain text/code files, PDF, DOCX, XLSX/XLSM, legacy XLS, and ODS spreadsheets.";

TEST(ReadFileText, TextFilesAreTheirOwnBytes) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty.txt", ""},
      {"bom.md", "\xEF\xBB\xBF# title\r\n"},  // the mark and the line ending stay
      {"ascii.latin1", "only ASCII here"},
      {"Makefile", "all:\n\techo ok\n"},
      {"data.zip.", "\xE6\x97\xA5\xE6\x9C\xAC"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    write_bytes(dir / c.name, c.bytes);
    auto text = read_file_text(dir / c.name);
    ASSERT_TRUE(text.ok()) << c.name << ": " << text.error();
    EXPECT_EQ(text->text, c.bytes) << c.name;
    EXPECT_FALSE(text->converted) << c.name;
  }
}

TEST(ReadFileText, FilesThatAreNotUtf8TextAreRefused) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"latin1.txt", "caf\xE9 cr\xE8me"},
      {"utf16.txt", std::string("\xFF\xFEh\0i\0", 6)},
      {"archive.zip", std::string("PK\x03\x04\x14\x00\x00\x00\x08\x00\xA3", 11)},
      {"Report.doc", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)},
  };
  TempDir dir;
  for (const Case& c : cases) {
    write_bytes(dir / c.name, c.bytes);
    auto text = read_file_text(dir / c.name);
    ASSERT_FALSE(text.ok()) << c.name;
    EXPECT_EQ(text.error(), "couldn't read this file as text (stream did not contain valid UTF-8" + NOT_TEXT_TAIL)
        << c.name;
  }
}

// Files that decode as UTF-8 but are not plain text: rewritten as text they
// would come back damaged, or with values left in encodings the scanner
// doesn't read, and be called clean.
TEST(ReadFileText, StructuredFilesAreRefusedRatherThanDamaged) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  };
  std::string tar(512, '\0');
  tar.replace(0, 9, "notes.txt");
  tar.replace(257, 5, "ustar");
  const char* const BINARY = "it holds binary data, which cleaning it as plain text would damage";
  const char* const MAIL = "it is an e-mail message, whose encoded parts plain-text cleaning can't read";
  const Case cases[] = {
      {"archive.tar", tar + "password: Tr0ub4dor&3\n", BINARY},
      {"log.txt", std::string("ok\0\0\0password: Tr0ub4dor&3", sizeof "ok\0\0\0password: Tr0ub4dor&3" - 1), BINARY},
      {"letter.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 password: Tr0ub4dor&3\\par}",
       "it is an RTF document, whose markup cleaning it as plain text would damage"},
      {"ascii.zip.txt", "PK\x03\x04 ascii only", "it is a ZIP package, which cleaning it as plain text would damage"},
      {"scan.txt", "%PDF-1.7\n1 0 obj\n", "it is a PDF document under another name; rename it to .pdf"},
      {"message.eml", "Subject: hello\n\nplain body", MAIL},
      {"saved", "Received: from mx.example.org\nMIME-Version: 1.0\nContent-Type: multipart/mixed; b=x\n\n--x\n", MAIL},
      {"report.fodt", "<?xml version=\"1.0\"?><office:document office:version=\"1.3\">",
       "it is an OpenDocument flat XML file, whose escaped text plain-text cleaning can't read"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    write_bytes(dir / c.name, c.bytes);
    auto text = read_file_text(dir / c.name);
    ASSERT_FALSE(text.ok()) << c.name;
    EXPECT_EQ(text.error(), std::string("couldn't read this file as text (") + c.reason + NOT_TEXT_TAIL) << c.name;
  }
  // Text that merely begins like a header, or mentions those names, is text.
  const Case plain[] = {
      {"notes.txt", "Subject: the meeting\nWe spoke about MIME-Version: headers.\n", ""},
      {"page.html", "<html><body>password: Tr0ub4dor&amp;3</body></html>", ""},
  };
  for (const Case& c : plain) {
    write_bytes(dir / c.name, c.bytes);
    auto text = read_file_text(dir / c.name);
    ASSERT_TRUE(text.ok()) << c.name << ": " << text.error();
  }
}

TEST(ReadFileText, UnreadableFilesGiveTheSystemsError) {
  TempDir dir;
  auto missing = read_file_text(dir / "missing.txt");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error(), "couldn't read this file as text (No such file or directory (os error 2)" + NOT_TEXT_TAIL);

  std::filesystem::create_directory(dir / "folder.txt");
  auto folder = read_file_text(dir / "folder.txt");
  ASSERT_FALSE(folder.ok());
  EXPECT_EQ(folder.error(), "couldn't read this file as text (Is a directory (os error 21)" + NOT_TEXT_TAIL);
}

TEST(ReadFileText, OdsWorkbookIsLaidOutBySheetRowAndCell) {
  auto text = read_file_text(fixture("budget.ods"));
  ASSERT_TRUE(text.ok()) << text.error();
  EXPECT_EQ(text->text, "# Budget\nName\tAmount\nAnn\t12.5\n\n# Notes\n\n");
  EXPECT_TRUE(text->converted);
}

TEST(ReadFileText, XlsbWorkbookIsReadAsAWorkbook) {
  auto text = read_file_text(fixture("numbers.xlsb"));
  ASSERT_TRUE(text.ok()) << text.error();
  EXPECT_TRUE(text->converted);
  EXPECT_TRUE(text->text.starts_with("# ")) << text->text;
}

TEST(ReadFileText, XlsWorkbookWithEveryKindOfValue) {
  auto text = read_file_text(fixture("mixed.xls"));
  ASSERT_TRUE(text.ok()) << text.error();
  EXPECT_TRUE(text->converted);
  // The used range starts at B3: nothing above or left of it is laid out.
  const std::string data =
      "# Data\n"
      "Name\tValue\t\n"
      "text\tmail ann@example.com\t\n"
      "integer\t42\t\n"
      "fraction\t0.25\t\n"
      "negative\t-3.5\t\n"
      "large\t1234567.891\t\n"
      "date\t45292.5\t\n"
      "boolean\ttrue\t\n"
      "error\t#DIV/0!\t\n"
      "formula\tab@example.org\t\n"
      "gap\t\tfar\n"
      "lines\tone\ntwo\t\n"
      "unicode\tGr\xC3\xBC\xC3\x9F" "e \xE6\x97\xA5\xE6\x9C\xAC\t\n"
      "\n"
      "# Secret\n"
      "token\thidden sheet text\n"
      "\n"
      "# Many\n"
      "item 0000 \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\t0\n"
      "item 0001 plain\t1\n";
  EXPECT_EQ(text->text.substr(0, data.size()), data);
  EXPECT_TRUE(text->text.ends_with("item 0698 plain\t698\nitem 0699 \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\t699\n\n"));
}

// The XLS and ODS readers share nothing below the layout: the same
// workbook saved both ways must read the same, dates aside (ODS keeps ISO text).
TEST(ReadFileText, XlsAndOdsOfOneWorkbookAgree) {
  auto xls = read_file_text(fixture("mixed.xls"));
  auto ods = read_file_text(fixture("mixed.ods"));
  ASSERT_TRUE(xls.ok() && ods.ok());
  std::string expected = xls->text;
  const std::string serial = "date\t45292.5\t";
  expected.replace(expected.find(serial), serial.size(), "date\t2024-01-01T12:00:00\t");
  EXPECT_EQ(ods->text, expected);
}

TEST(ReadFileText, OtherCasingsOfXlsAndOdsGoThroughFormatDetection) {
  struct Case {
    const char* source;
    const char* name;
    const char* first_lines;
  };
  const Case cases[] = {
      {"mixed.xls", "DATA.XLS", "# Data\nName\tValue\t\n"},
      {"people.xlsx", "people.XLS", "# Sheet One\nName\tWhen\t\t\n"},
      {"numbers.xlsb", "numbers.Xls", "# Numbers\nshared carol@example.com\t7\t45292.5\n"},
      {"budget.ods", "budget.oDS", "# Budget\nName\tAmount\n"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    std::filesystem::copy_file(fixture(c.source), dir / c.name);
    auto text = read_file_text(dir / c.name);
    ASSERT_TRUE(text.ok()) << c.name << ": " << text.error();
    EXPECT_TRUE(text->text.starts_with(c.first_lines)) << c.name << ":\n" << text->text;
  }
}

TEST(ReadFileText, SpreadsheetsThatCannotBeOpened) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* error;
  };
  const Case cases[] = {
      {"notes.xls", "just some text\n", "couldn't open spreadsheet: not an OLE2 compound file"},
      {"notes.XLS", "just some text\n", "couldn't open spreadsheet: Cannot detect file format"},
      {"notes.ods", "just some text\n", "couldn't open spreadsheet: Not a zip archive"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    write_bytes(dir / c.name, c.bytes);
    auto text = read_file_text(dir / c.name);
    ASSERT_FALSE(text.ok()) << c.name;
    EXPECT_EQ(text.error(), c.error);
  }
  auto missing = read_file_text(dir / "missing.xls");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error(), "couldn't open spreadsheet: No such file or directory (os error 2)");
}

TEST(ReadFileText, PdfText) {
  auto text = read_file_text(fixture("letter.pdf"));
  ASSERT_TRUE(text.ok()) << text.error();
  EXPECT_TRUE(text->converted);
  EXPECT_NE(text->text.find("dana@example.com"), std::string::npos) << text->text;

  auto locked = read_file_text(fixture("locked.pdf"));
  ASSERT_FALSE(locked.ok());
  EXPECT_EQ(locked.error(), "couldn't read PDF: the document is encrypted");

  TempDir dir;
  write_bytes(dir / "fake.PDF", "not a pdf at all");
  auto fake = read_file_text(dir / "fake.PDF");
  ASSERT_FALSE(fake.ok());
  EXPECT_EQ(fake.error(), "couldn't read PDF: not a PDF document or damaged");
  auto missing = read_file_text(dir / "missing.pdf");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error(), "couldn't read PDF: No such file or directory (os error 2)");
}

}  // namespace
}  // namespace quillet
