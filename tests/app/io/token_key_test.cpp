/*
 * Exercises loading of the token key against real files in temporary folders. The first load at an
 * unused path must create the folders and the key, and a second load must return the same bytes.
 * Links, wrong sizes, other file types and loose permissions at that path must be refused, with
 * whatever a link leads to left as it was.
 */
#include "app/io/token_key.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>

#include "tests/support/test_files.hpp"

using quillet::testing_files::TempDir;

namespace quillet {
namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(TokenKey, MadeOnceWithOwnerOnlyModeThenReadBack) {
  TempDir dir;
  // Neither data nor quillet exists yet, so the load has to make both levels before the key.
  const fs::path path = dir.path() / "data" / "quillet" / "token.key";
  const auto made = load_or_create_token_key(path);
  ASSERT_TRUE(made.ok()) << made.error();
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  // The mask drops the file type bits but keeps setuid, setgid and sticky, so those must be clear
  // too.
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  EXPECT_EQ(info.st_size, 32);
  ASSERT_EQ(stat(path.parent_path().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0700u);

  const auto again = load_or_create_token_key(path);
  ASSERT_TRUE(again.ok()) << again.error();
  EXPECT_EQ(again->bytes, made->bytes);
  EXPECT_NE(made->bytes, core::TokenKey{}.bytes);  // random, not the empty key
}

TEST(TokenKey, RefusesLinksAndMalformedFilesWithoutTouchingThem) {
  TempDir dir;
  const fs::path folder = dir.path() / "quillet";
  fs::create_directories(folder);
  const fs::path target = dir.path() / "elsewhere";

  struct Case {
    const char* label;
    std::function<void(const fs::path&)> prepare;
  };
  const Case cases[] = {
      {"link to a 32-byte file",
       [&](const fs::path& key) {
         std::ofstream(target, std::ios::binary) << std::string(32, 'k');
         fs::create_symlink(target, key);
       }},
      {"dangling link", [&](const fs::path& key) { fs::create_symlink(dir.path() / "missing", key); }},
      {"short file", [](const fs::path& key) { std::ofstream(key, std::ios::binary) << "short"; }},
      {"folder", [](const fs::path& key) { fs::create_directory(key); }},
      // Would block a plain open for ever.
      {"fifo", [](const fs::path& key) { ASSERT_EQ(mkfifo(key.c_str(), 0600), 0); }},
      {"readable by others",
       [](const fs::path& key) {
         std::ofstream(key, std::ios::binary) << std::string(32, 'k');
         // Mode 0604 is set outright, since the mode of a newly made file depends on the umask.
         fs::permissions(key, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
       }},
      {"hard link to a known key",
       [&](const fs::path& key) {
         // Size, type and mode all match a good key here; the file differs only in its link count
         // of two.
         std::ofstream(target, std::ios::binary) << std::string(32, 'k');
         fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
         fs::create_hard_link(target, key);
       }},
  };
  for (const Case& c : cases) {
    const fs::path key = folder / "token.key";
    // Clears whatever kind of entry the previous case left. A link is removed itself, not
    // followed, so the target needs its own removal on the next line.
    fs::remove_all(key);
    fs::remove(target);
    c.prepare(key);
    const auto loaded = load_or_create_token_key(key);
    EXPECT_FALSE(loaded.ok()) << c.label;
    EXPECT_FALSE(fs::exists(dir.path() / "missing")) << c.label << ": nothing written through the link";
    if (fs::exists(target)) {
      EXPECT_EQ(contents(target), std::string(32, 'k')) << c.label;
    }
  }
}

TEST(TokenKey, PathFollowsTheDataFolder) {
  // Where the data folder lies depends on the environment, so only the last two parts of the path
  // are checked.
  const auto path = token_key_path();
  ASSERT_TRUE(path.ok()) << path.error();
  EXPECT_EQ(path->filename(), "token.key");
  EXPECT_EQ(path->parent_path().filename(), "quillet");
}

}  // namespace
}  // namespace quillet
