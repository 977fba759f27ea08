#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "app/io/file_io.hpp"
#include "tests/support/test_files.hpp"

namespace quillet {
namespace {

namespace fs = std::filesystem;
using testing_files::TempDir;

std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  return names;
}

std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Until it is committed the copy has no name in the folder (a process
// killed then leaves nothing that holds the values), yet it can be read
// back for the check; committed, it replaces what stood at the target.
TEST(ReplacingFile, UnseenUntilCommittedThenInPlace) {
  TempDir dir;
  const fs::path target = dir.path() / "report.clean.txt";
  std::ofstream(target) << "old";
  {
    auto file = ReplacingFile::create(target);
    ASSERT_TRUE(file.ok()) << file.error();
    ASSERT_TRUE(file->write("password: [Masked_Credential_1]").ok());
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"report.clean.txt"});
    EXPECT_EQ(contents(file->temporary_path()), "password: [Masked_Credential_1]");
    ASSERT_TRUE(file->commit().ok());
  }
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"report.clean.txt"});
  EXPECT_EQ(contents(target), "password: [Masked_Credential_1]");
}

TEST(ReplacingFile, DroppedUncommittedLeavesNothing) {
  TempDir dir;
  const fs::path target = dir.path() / "report.clean.txt";
  {
    auto file = ReplacingFile::create(target);
    ASSERT_TRUE(file.ok()) << file.error();
    ASSERT_TRUE(file->write("half a copy").ok());
  }
  EXPECT_TRUE(names_in(dir.path()).empty());
}

// A link at the target is replaced, never written through.
TEST(ReplacingFile, ReplacesALinkAtTheTarget) {
  TempDir dir;
  const fs::path elsewhere = dir.path() / "elsewhere.txt";
  std::ofstream(elsewhere) << "keep";
  const fs::path target = dir.path() / "copy.txt";
  fs::create_symlink(elsewhere, target);
  ASSERT_TRUE(write_file_bytes(target, "new").ok());
  EXPECT_FALSE(fs::is_symlink(target));
  EXPECT_EQ(contents(target), "new");
  EXPECT_EQ(contents(elsewhere), "keep");
}

}  // namespace
}  // namespace quillet
