#include "app/package/zip_writer.hpp"

#include <gtest/gtest.h>

#include "tests/app/document_clean/document_test_support.hpp"

namespace quillet {
namespace {

using testing_documents::package_entries;

TEST(ZipWriter, EntriesKeepOrderNameMethodAndMode) {
  struct Case {
    std::string name;
    std::string content;
    ZipEntryOptions options;
  };
  const std::vector<Case> cases = {
      {"z-first.xml", std::string(5000, 'a'), {8, 0644}},
      {"stored.bin", "\x01\x02 stays stored", {0, 0600}},
      {"folder/", "", {0, 0755}},
      {"folder/a.xml", "<a/>", {8, 0640}},
  };
  auto writer = ZipWriter::create();
  ASSERT_TRUE(writer.ok()) << writer.error();
  for (const auto& c : cases) {
    auto added = writer->add(c.name, c.content, c.options);
    ASSERT_TRUE(added.ok()) << c.name << ": " << added.error();
  }
  auto bytes = writer->finish();
  ASSERT_TRUE(bytes.ok()) << bytes.error();

  const auto entries = package_entries(*bytes);
  ASSERT_EQ(entries.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(entries[i].header.name, cases[i].name);
    EXPECT_EQ(entries[i].content, cases[i].content);
    if (!cases[i].content.empty()) {
      EXPECT_EQ(entries[i].header.compression_method, cases[i].options.compression_method);
    }
    EXPECT_EQ(entries[i].header.unix_mode, cases[i].options.unix_mode);
  }
}

TEST(ZipWriter, ArchiveWithoutEntriesStillOpens) {
  auto writer = ZipWriter::create();
  ASSERT_TRUE(writer.ok());
  auto bytes = writer->finish();
  ASSERT_TRUE(bytes.ok()) << bytes.error();
  auto archive = ZipArchive::open_bytes(*bytes);
  ASSERT_TRUE(archive.ok()) << archive.error();
  EXPECT_EQ(archive->entry_count(), 0u);
}

TEST(ZipWriter, RefusesWorkAfterFinishAndUnknownMethods) {
  auto writer = ZipWriter::create();
  ASSERT_TRUE(writer.ok());
  EXPECT_FALSE(writer->add("a.xml", "<a/>", {99, 0644}).ok());
  ASSERT_TRUE(writer->finish().ok());
  EXPECT_FALSE(writer->add("b.xml", "<b/>", {}).ok());
  EXPECT_FALSE(writer->finish().ok());
}

}  // namespace
}  // namespace quillet
