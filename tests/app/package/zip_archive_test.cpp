#include "app/package/zip_archive.hpp"

#include <gtest/gtest.h>

#include "app/package/zip_writer.hpp"
#include "tests/support/test_files.hpp"

namespace quillet {
namespace {

using testing_files::fixture;
using testing_files::read_bytes;

TEST(ZipArchive, EntriesFromMemoryAndFromAFile) {
  auto from_bytes = ZipArchive::open_bytes(read_bytes(fixture("budget.ods")));
  auto from_file = ZipArchive::open_file(fixture("budget.ods"));
  ASSERT_TRUE(from_bytes.ok()) << from_bytes.error();
  ASSERT_TRUE(from_file.ok()) << from_file.error();
  ASSERT_EQ(from_bytes->entry_count(), from_file->entry_count());

  // An ODS package starts with its uncompressed mimetype entry.
  auto first = from_bytes->entry(0);
  ASSERT_TRUE(first.ok());
  EXPECT_EQ(first->name, "mimetype");
  EXPECT_EQ(first->compression_method, 0);
  auto mimetype = from_file->read(0);
  ASSERT_TRUE(mimetype.ok());
  EXPECT_EQ(*mimetype, "application/vnd.oasis.opendocument.spreadsheet");

  const auto content = from_bytes->find("content.xml");
  ASSERT_TRUE(content.has_value());
  auto entry = from_bytes->entry(*content);
  ASSERT_TRUE(entry.ok());
  EXPECT_EQ(entry->compression_method, 8);
  auto xml = from_bytes->read("content.xml");
  ASSERT_TRUE(xml.ok());
  EXPECT_EQ(xml->size(), entry->size);
  EXPECT_NE(xml->find("Budget"), std::string::npos);
}

TEST(ZipArchive, PermissionBitsWhenTheArchiveRecordsThem) {
  // Python's zipfile records Unix mode 0600; LibreOffice records no Unix attributes.
  auto xlsb = ZipArchive::open_bytes(read_bytes(fixture("numbers.xlsb")));
  auto ods = ZipArchive::open_bytes(read_bytes(fixture("budget.ods")));
  ASSERT_TRUE(xlsb.ok() && ods.ok());
  auto made_on_unix = xlsb->entry(0);
  auto made_elsewhere = ods->entry(0);
  ASSERT_TRUE(made_on_unix.ok() && made_elsewhere.ok());
  EXPECT_EQ(made_on_unix->unix_mode, std::optional<std::uint32_t>(0600));
  EXPECT_EQ(made_elsewhere->unix_mode, std::nullopt);
}

TEST(ZipArchive, Errors) {
  auto not_zip = ZipArchive::open_bytes("plain text");
  ASSERT_FALSE(not_zip.ok());
  EXPECT_EQ(not_zip.error(), "Not a zip archive");

  auto missing_file = ZipArchive::open_file("/nonexistent/book.xlsx");
  ASSERT_FALSE(missing_file.ok());
  EXPECT_EQ(missing_file.error(), "No such file");

  auto archive = ZipArchive::open_bytes(read_bytes(fixture("budget.ods")));
  ASSERT_TRUE(archive.ok());
  auto missing = archive->read("xl/workbook.xml");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error(), "no entry xl/workbook.xml");
  EXPECT_FALSE(archive->find("CONTENT.XML").has_value());

  // Too large unpacked: 2 MiB of zeros deflate to a few kilobytes.
  auto writer = ZipWriter::create();
  ASSERT_TRUE(writer.ok());
  ASSERT_TRUE(writer->add("zeros.xml", std::string(2u << 20, '0'), {}).ok());
  auto bomb = ZipArchive::open_bytes(*writer->finish());
  ASSERT_TRUE(bomb.ok());
  auto too_large = bomb->read(0, 1u << 20);
  ASSERT_FALSE(too_large.ok());
  EXPECT_EQ(too_large.error(), "zeros.xml is larger than 1 MiB unpacked");
  EXPECT_TRUE(bomb->read(0, 2u << 20).ok());

  // Entries each within their own limit but together past the archive's
  // budget: the read that would cross it is refused.
  auto several = ZipWriter::create();
  ASSERT_TRUE(several.ok());
  for (const char* name : {"a.xml", "b.xml", "c.xml"}) {
    ASSERT_TRUE(several->add(name, std::string(600u << 10, '0'), {}).ok());
  }
  auto budgeted = ZipArchive::open_bytes(*several->finish(), 1u << 20);
  ASSERT_TRUE(budgeted.ok());
  EXPECT_TRUE(budgeted->read(0).ok());
  auto over = budgeted->read(1);
  ASSERT_FALSE(over.ok());
  EXPECT_EQ(over.error(), "the package unpacks to more than 1 MiB");

  // A damaged deflate stream.
  std::string bytes = read_bytes(fixture("people.xlsx"));
  auto intact = ZipArchive::open_bytes(bytes);
  ASSERT_TRUE(intact.ok());
  const auto sheet = intact->find("xl/worksheets/sheet1.xml");
  ASSERT_TRUE(sheet.has_value());
  const std::size_t data = bytes.find("xl/worksheets/sheet1.xml") + std::string("xl/worksheets/sheet1.xml").size();
  for (std::size_t i = data; i < data + 40; ++i) bytes[i] = '\xFF';
  auto damaged = ZipArchive::open_bytes(bytes);
  ASSERT_TRUE(damaged.ok());
  EXPECT_FALSE(damaged->read(*sheet).ok());
}

}  // namespace
}  // namespace quillet
