// Damaged workbooks: errors, never a crash, a hang or a read out of bounds.
#include <gtest/gtest.h>

#include <cstring>

#include "app/spreadsheet/compound_file.hpp"
#include "app/spreadsheet/workbook.hpp"
#include "tests/support/compound_file_builder.hpp"
#include "tests/support/test_files.hpp"

namespace quillet {
namespace {

using testing_files::compound_file;
using testing_files::put32;

// A stream of 4096 letters: eight sectors, 2 to 9, chained in order.
std::string letters_file() {
  // 4096 bytes is the smallest stream a compound file normally keeps in ordinary sectors; a
  // shorter one would go to the mini stream and leave the sector chain untested.
  std::string stream(4096, '\0');
  for (std::size_t i = 0; i < stream.size(); ++i) stream[i] = static_cast<char>('a' + i % 26);
  return compound_file(stream);
}

TEST(CompoundFile, ReadsAStreamByItsChain) {
  const std::string bytes = letters_file();
  auto file = CompoundFile::open(bytes);
  ASSERT_TRUE(file.ok()) << file.error();
  // Asked for in capitals here and as "Workbook" in the next test: stream names are matched
  // without regard to case.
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
  // Offsets follow the layout of the built file: a 512-byte header, the FAT in sector 0 at 512,
  // the directory in sector 1 at 1024. FAT entry 4 set to 2 makes the chain run 2, 3, 4, 2 and so
  // on. The stream's directory entry is the second, 128 bytes in, and its size field claims 9000
  // bytes where the chain holds 4096. The last three cases change header fields.
  const Case cases[] = {
      {"chain loops", 512 + 4 * 4, 2, "damaged compound file: a sector chain loops"},
      {"chain points outside", 512 + 4 * 5, 4000, "damaged compound file: sector out of range"},
      {"stream longer than its chain", 512 * 2 + 128 + 0x78, 9000, "damaged compound file: a stream is truncated"},
      {"FAT outside the file", 0x4C, 77, "damaged compound file: FAT sector out of range"},
      {"directory outside the file", 0x30, 0xFFFFFF00, "damaged compound file: sector out of range"},
      {"more FAT sectors than listed", 0x2C, 500, "damaged compound file: FAT larger than the file"},
  };
  for (const Case& c : cases) {
    std::string bytes = letters_file();
    put32(bytes, c.at, c.value);
    auto file = CompoundFile::open(bytes);
    // Some damage is noticed on opening and some only when the chain is followed, so both errors
    // are brought to one type and compared in one place.
    const auto error = file.ok() ? file->read_stream("Workbook") : core::Result<std::string>(core::make_error(file.error()));
    ASSERT_FALSE(error.ok()) << c.what;
    EXPECT_EQ(error.error(), c.error) << c.what;
  }
}

// Every stretch of prefixes and many single-byte changes of a real
// workbook in each format: each one either opens or fails with a message.
TEST(WorkbookDamage, TruncatedAndCorruptedWorkbooksFailCleanly) {
  struct Case {
    const char* fixture;
    WorkbookFormat format;
  };
  const Case cases[] = {{"mixed.xls", WorkbookFormat::XLS},
                        {"people.xlsx", WorkbookFormat::XLSX},
                        {"numbers.xlsb", WorkbookFormat::XLSB},
                        {"budget.ods", WorkbookFormat::ODS}};
  for (const Case& c : cases) {
    const std::string original = testing_files::read_bytes(testing_files::fixture(c.fixture));
    // An empty fixture would run neither loop below and let the test pass without trying anything.
    ASSERT_FALSE(original.empty()) << c.fixture;
    // Takes its own copy, since open_workbook consumes the bytes. When the damaged workbook still
    // opens, every sheet is read too, because damage may lie in a part that opening doesn't touch;
    // the results are dropped, as either a range or an error will do.
    const auto exercise = [&](std::string bytes) {
      auto workbook = open_workbook(std::move(bytes), c.format);
      if (!workbook.ok()) {
        EXPECT_FALSE(workbook.error().empty()) << c.fixture;
        return;
      }
      for (std::size_t sheet = 0; sheet < (*workbook)->sheet_names().size(); ++sheet) {
        (void)(*workbook)->sheet_range(sheet);
      }
    };
    // Gives at most 97 prefixes whatever the file's size: 9700 bytes give a step of 101. The + 1
    // keeps the step above zero for tiny files, where the loop would otherwise never end.
    const std::size_t step = original.size() / 97 + 1;
    for (std::size_t length = 0; length < original.size(); length += step) exercise(original.substr(0, length));
    // At most 1500 positions, each tried with three values, which bounds the run to 4500 changed
    // copies per fixture.
    for (std::size_t at = 0; at < original.size(); at += original.size() / 1500 + 1) {
      for (const char value : {'\x00', '\xFF', '\x7F'}) {
        std::string bytes = original;
        bytes[at] = value;
        exercise(std::move(bytes));
      }
    }
  }
}

}  // namespace
}  // namespace quillet
