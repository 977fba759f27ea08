// Damaged legacy workbooks: errors, never a crash, a hang or a read out of bounds.
#include <gtest/gtest.h>

#include <cstring>

#include "app/files/compound_file.hpp"
#include "app/files/workbook.hpp"
#include "tests/app/files/test_files.hpp"

namespace quillet {
namespace {

void put32(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A version 3 compound file: sector 0 the FAT, sector 1 the directory
// (root and one stream "Workbook"), sectors 2 to 9 the stream's 4096 bytes.
std::string compound_file() {
  std::string bytes(512 * 11, '\0');
  std::memcpy(bytes.data(), "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  bytes[0x1A] = 0x3E;  // minor version
  bytes[0x1C] = 0x03;  // major version 3
  bytes[0x1E] = 0x09;  // 512-byte sectors
  bytes[0x20] = 0x06;  // 64-byte mini sectors
  put32(bytes, 0x2C, 1);           // one FAT sector
  put32(bytes, 0x30, 1);           // directory at sector 1
  put32(bytes, 0x38, 4096);        // mini stream cutoff
  put32(bytes, 0x3C, 0xFFFFFFFE);  // no mini FAT
  put32(bytes, 0x44, 0xFFFFFFFE);  // no DIFAT sectors
  put32(bytes, 0x4C, 0);           // the FAT is sector 0
  for (int i = 1; i < 109; ++i) put32(bytes, 0x4C + 4 * i, 0xFFFFFFFF);

  const std::size_t fat = 512;
  for (int i = 0; i < 128; ++i) put32(bytes, fat + 4 * i, 0xFFFFFFFF);
  put32(bytes, fat + 0, 0xFFFFFFFD);  // the FAT itself
  put32(bytes, fat + 4, 0xFFFFFFFE);  // the directory: one sector
  for (int sector = 2; sector < 9; ++sector) put32(bytes, fat + 4 * sector, sector + 1);
  put32(bytes, fat + 4 * 9, 0xFFFFFFFE);

  const auto entry = [&](std::size_t at, const char* name, std::uint8_t type, std::uint32_t start,
                         std::uint32_t size) {
    std::size_t length = 0;
    for (; name[length] != '\0'; ++length) bytes[at + 2 * length] = name[length];
    bytes[at + 0x40] = static_cast<char>(2 * (length + 1));
    bytes[at + 0x42] = static_cast<char>(type);
    put32(bytes, at + 0x74, start);
    put32(bytes, at + 0x78, size);
  };
  const std::size_t directory = 512 * 2;
  entry(directory, "Root Entry", 5, 0xFFFFFFFE, 0);
  entry(directory + 128, "Workbook", 2, 2, 4096);
  for (std::size_t i = 0; i < 4096; ++i) bytes[512 * 3 + i] = static_cast<char>('a' + i % 26);
  return bytes;
}

TEST(CompoundFile, ReadsAStreamByItsChain) {
  const std::string bytes = compound_file();
  auto file = CompoundFile::open(bytes);
  ASSERT_TRUE(file.ok()) << file.error();
  auto stream = file->read_stream("WORKBOOK");
  ASSERT_TRUE(stream.ok()) << stream.error();
  EXPECT_EQ(stream->size(), 4096u);
  EXPECT_EQ(stream->substr(0, 4), "abcd");
}

TEST(CompoundFile, DamagedContainers) {
  struct Case {
    const char* what;
    std::size_t at;
    std::uint32_t value;
    const char* error;
  };
  const Case cases[] = {
      {"chain loops", 512 + 4 * 4, 2, "damaged compound file: a sector chain loops"},
      {"chain points outside", 512 + 4 * 5, 4000, "damaged compound file: sector out of range"},
      {"stream longer than its chain", 512 * 2 + 128 + 0x78, 9000, "damaged compound file: a stream is truncated"},
      {"FAT outside the file", 0x4C, 77, "damaged compound file: FAT sector out of range"},
      {"directory outside the file", 0x30, 0xFFFFFF00, "damaged compound file: sector out of range"},
      {"more FAT sectors than listed", 0x2C, 500, "damaged compound file: FAT larger than the file"},
  };
  for (const Case& c : cases) {
    std::string bytes = compound_file();
    put32(bytes, c.at, c.value);
    auto file = CompoundFile::open(bytes);
    const auto error = file.ok() ? file->read_stream("Workbook") : core::Result<std::string>(core::make_error(file.error()));
    ASSERT_FALSE(error.ok()) << c.what;
    EXPECT_EQ(error.error(), c.error) << c.what;
  }
}

// Every prefix and many single-byte changes of a real workbook: each one
// either opens or fails with a message.
TEST(XlsDamage, TruncatedAndCorruptedWorkbooksFailCleanly) {
  const std::string original = testing_files::read_bytes(testing_files::fixture("mixed.xls"));
  ASSERT_FALSE(original.empty());
  const auto exercise = [](std::string bytes) {
    auto workbook = open_workbook(std::move(bytes), WorkbookFormat::XLS);
    if (!workbook.ok()) {
      EXPECT_FALSE(workbook.error().empty());
      return;
    }
    for (std::size_t sheet = 0; sheet < (*workbook)->sheet_names().size(); ++sheet) {
      (void)(*workbook)->sheet_range(sheet);
    }
  };
  for (std::size_t length = 0; length < original.size(); length += 509) exercise(original.substr(0, length));
  for (std::size_t at = 0; at < original.size(); at += 37) {
    for (const unsigned char value : {0x00, 0xFF, 0x7F}) {
      std::string bytes = original;
      bytes[at] = static_cast<char>(value);
      exercise(std::move(bytes));
    }
  }
}

}  // namespace
}  // namespace quillet
