// Files and names set up as an attacker would: links, FIFOs and devices at
// the source or at the copy's name, and small files that unpack to
// gigabytes. Each must end at once in a clear message or a sound copy;
// no other file may change, and a refusal writes nothing at all.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "app/file_clean/clean_file.hpp"
#include "app/io/file_io.hpp"
#include "tests/support/test_files.hpp"

namespace quillet {
namespace {

using testing_files::read_bytes;
using testing_files::TempDir;
using testing_files::write_bytes;

// What stands at each name in a folder: kind and, for files, content; for
// links, their target.
using Snapshot = std::map<std::string, std::string>;

Snapshot snapshot(const std::filesystem::path& folder) {
  Snapshot names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    struct stat info {};
    ::lstat(entry.path().c_str(), &info);
    std::string what;
    if (S_ISLNK(info.st_mode)) {
      what = "link to " + std::filesystem::read_symlink(entry.path()).string();
    } else if (S_ISREG(info.st_mode)) {
      what = "file " + std::to_string(info.st_ino) + ": " + read_bytes(entry.path());
    } else if (S_ISFIFO(info.st_mode)) {
      what = "fifo";
    } else {
      what = "other";
    }
    names[entry.path().filename().string()] = what;
  }
  return names;
}

struct Attack {
  const char* name;
  // Lays out the folder and answers the path to clean.
  std::function<std::filesystem::path(const std::filesystem::path& folder, const std::filesystem::path& outside)> setup;
  std::optional<std::string> error;  // the refusal, or nothing when a copy is made
  const char* copy = nullptr;        // the copy's name when one is made
};

const std::string SECRET_TEXT = "mail ann@example.com\n";
const std::string CLEANED_TEXT = "mail [Masked_Email_1]\n";
const std::string PRECIOUS = "someone else's file\n";

std::filesystem::path notes(const std::filesystem::path& folder) {
  write_bytes(folder / "notes.txt", SECRET_TEXT);
  return folder / "notes.txt";
}

const Attack ATTACKS[] = {
    {"SymlinkAtTheCopysName",
     [](const auto& folder, const auto& outside) {
       write_bytes(outside / "precious.txt", PRECIOUS);
       std::filesystem::create_symlink(outside / "precious.txt", folder / "notes.clean.txt");
       return notes(folder);
     },
     std::nullopt, "notes.clean.txt"},
    {"DanglingSymlinkAtTheCopysName",
     [](const auto& folder, const auto& outside) {
       std::filesystem::create_symlink(outside / "planted.txt", folder / "notes.clean.txt");
       return notes(folder);
     },
     std::nullopt, "notes.clean.txt"},
    {"HardLinkAtTheCopysName",
     [](const auto& folder, const auto& outside) {
       write_bytes(outside / "precious.txt", PRECIOUS);
       std::filesystem::create_hard_link(outside / "precious.txt", folder / "notes.clean.txt");
       return notes(folder);
     },
     std::nullopt, "notes.clean.txt"},
    {"FifoAtTheCopysName",
     [](const auto& folder, const auto&) {
       ::mkfifo((folder / "notes.clean.txt").c_str(), 0600);
       return notes(folder);
     },
     std::nullopt, "notes.clean.txt"},
    {"FifoAsTheSource",
     [](const auto& folder, const auto&) {
       ::mkfifo((folder / "notes.txt").c_str(), 0600);
       return folder / "notes.txt";
     },
     "couldn't read this file as text (notes.txt is a FIFO, not a regular file). quillet can clean plain "
     "text/code files, PDF, DOCX, XLSX/XLSM, legacy XLS, and ODS spreadsheets."},
    {"FifoAsADocument",
     [](const auto& folder, const auto&) {
       ::mkfifo((folder / "report.docx").c_str(), 0600);
       return folder / "report.docx";
     },
     "couldn't read DOCX: report.docx is a FIFO, not a regular file"},
    {"FifoAsAPdf",
     [](const auto& folder, const auto&) {
       ::mkfifo((folder / "report.pdf").c_str(), 0600);
       return folder / "report.pdf";
     },
     "couldn't read PDF: report.pdf is a FIFO, not a regular file"},
    {"LinkToADeviceAsTheSource",
     [](const auto& folder, const auto&) {
       std::filesystem::create_symlink("/dev/zero", folder / "zero.txt");
       return folder / "zero.txt";
     },
     "couldn't read this file as text (zero.txt is a device, not a regular file). quillet can clean plain "
     "text/code files, PDF, DOCX, XLSX/XLSM, legacy XLS, and ODS spreadsheets."},
    {"HardLinkFromTheCopysNameToTheSource",
     [](const auto& folder, const auto&) {
       const auto path = notes(folder);
       std::filesystem::create_hard_link(path, folder / "notes.clean.txt");
       return path;
     },
     "the copy's name {folder}/notes.clean.txt leads to the file being cleaned"},
};

class HostileFiles : public testing::TestWithParam<Attack> {};

TEST_P(HostileFiles, EndInAMessageOrASoundCopyAndTouchNothingElse) {
  const Attack& attack = GetParam();
  TempDir folder, outside;
  const auto path = attack.setup(folder.path(), outside.path());
  Snapshot before = snapshot(folder.path());
  const Snapshot outside_before = snapshot(outside.path());

  auto result = clean_file(path, 50, core::RedactionMode::Mask, {}, available_cleaners());

  EXPECT_EQ(snapshot(outside.path()), outside_before);
  Snapshot after = snapshot(folder.path());
  if (attack.error) {
    ASSERT_FALSE(result.ok());
    std::string expected = *attack.error;
    if (const auto at = expected.find("{folder}"); at != std::string::npos) {
      expected.replace(at, 8, folder.path().string());
    }
    EXPECT_EQ(result.error(), expected);
    EXPECT_EQ(after, before);  // nothing written, not even a temporary file
    return;
  }
  ASSERT_TRUE(result.ok()) << result.error();
  EXPECT_EQ(result->output_path, folder / attack.copy);
  struct stat info {};
  ASSERT_EQ(::lstat(result->output_path.c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
  EXPECT_EQ(info.st_nlink, 1u);
  EXPECT_EQ(read_bytes(result->output_path), CLEANED_TEXT);
  // Apart from the copy, the folder holds what it held.
  before.erase(attack.copy);
  after.erase(attack.copy);
  EXPECT_EQ(after, before);
}

// A document is held in memory whole while it is cleaned: one past the
// limit is refused from its size alone (a sparse file here), and nothing is
// written beside it.
TEST(HostileFiles, ADocumentLargerThanTheLimitIsRefusedFromItsSize) {
  const std::pair<const char*, const char*> cases[] = {
      {"big.pdf", "couldn't read PDF: the file is larger than 512 MiB"},
      {"big.docx", "couldn't read DOCX: the file is larger than 512 MiB"},
      {"big.xlsx", "couldn't read spreadsheet: the file is larger than 512 MiB"},
      {"big.xls", "couldn't open spreadsheet: the file is larger than 512 MiB"},
  };
  for (const auto& [name, message] : cases) {
    TempDir folder;
    const auto path = folder.path() / name;
    write_bytes(path, "");
    std::filesystem::resize_file(path, MAX_DOCUMENT_FILE_BYTES + 1);
    auto result = clean_file(path, 50, core::RedactionMode::Mask, {}, available_cleaners());
    ASSERT_FALSE(result.ok()) << name;
    EXPECT_EQ(result.error(), message) << name;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1) << name;
  }
}

// A custom pattern that matches empty text, with a long label, would put a
// long placeholder between every two characters: refused, nothing written,
// in plain text and in a document alike.
TEST(HostileFiles, PlaceholdersThatWouldDwarfTheFileAreRefused) {
  const std::vector patterns{core::CustomPattern{"id", "Box " + std::string(100'000, 'b'), "", std::nullopt}};
  const std::string expected = "couldn't clean this file: the cleaned text would be larger than 64 MiB; check the "
                               "custom pattern 'Box " + std::string(36, 'b') + "…'";
  TempDir folder;
  write_bytes(folder.path() / "notes.txt", std::string(100'000, 'x'));
  std::filesystem::copy_file(testing_files::fixture("docx/plain.docx"), folder.path() / "plain.docx");
  const Snapshot before = snapshot(folder.path());
  for (const char* name : {"notes.txt", "plain.docx"}) {
    auto result = clean_file(folder.path() / name, 50, core::RedactionMode::Mask, patterns, available_cleaners());
    ASSERT_FALSE(result.ok()) << name;
    EXPECT_TRUE(result.error().starts_with(expected)) << result.error();
  }
  EXPECT_EQ(snapshot(folder.path()), before);
}

INSTANTIATE_TEST_SUITE_P(Files, HostileFiles, testing::ValuesIn(ATTACKS),
                         [](const testing::TestParamInfo<Attack>& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace quillet
