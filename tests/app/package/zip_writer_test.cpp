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

// A sink that records each write and fails once it has taken `room` bytes.
class CountingSink final : public ByteSink {
 public:
  explicit CountingSink(std::size_t room = SIZE_MAX) : room_(room) {}
  core::Result<std::monostate> write(std::string_view bytes) override {
    if (bytes.size() > room_ - bytes_.size()) return core::make_error("No space left on device (os error 28)");
    bytes_.append(bytes);
    ++writes_;
    return std::monostate{};
  }
  const std::string& bytes() const { return bytes_; }
  std::size_t writes() const { return writes_; }

 private:
  std::size_t room_;
  std::string bytes_;
  std::size_t writes_ = 0;
};

TEST(ZipWriter, ThroughASinkEachEntryGoesOutWhenAdded) {
  const std::string big(200000, 'x');
  CountingSink sink;
  auto writer = ZipWriter::create(sink);
  ASSERT_TRUE(writer.ok());
  ASSERT_TRUE(writer->add("a.xml", big, {}).ok());
  // The entry is in the sink before the archive is finished, compressed.
  const std::size_t after_first = sink.bytes().size();
  EXPECT_GT(after_first, 0u);
  EXPECT_LT(after_first, big.size() / 10);
  ASSERT_TRUE(writer->add("b.bin", "stored", {0, 0600}).ok());
  EXPECT_GT(sink.bytes().size(), after_first);
  auto finished = writer->finish();
  ASSERT_TRUE(finished.ok()) << finished.error();
  EXPECT_TRUE(finished->empty());

  const auto entries = package_entries(sink.bytes());
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].content, big);
  EXPECT_EQ(entries[1].content, "stored");
  EXPECT_EQ(entries[1].header.unix_mode, 0600u);
}

TEST(ZipWriter, AFailedWriteFailsTheArchive) {
  CountingSink sink(100);
  auto writer = ZipWriter::create(sink);
  ASSERT_TRUE(writer.ok());
  ASSERT_TRUE(writer->add("a.xml", "<a/>", {}).ok());
  auto full = writer->add("b.bin", std::string(500, 'z'), {0, 0644});
  ASSERT_FALSE(full.ok());
  EXPECT_EQ(full.error(), "No space left on device (os error 28)");
  // Nothing more is written after a failure: the archive would be broken.
  const std::size_t writes = sink.writes();
  EXPECT_FALSE(writer->add("c.xml", "<c/>", {}).ok());
  EXPECT_FALSE(writer->finish().ok());
  EXPECT_EQ(sink.writes(), writes);
}

}  // namespace
}  // namespace quillet
