// A copy written under a hidden name (where the file system has no unnamed
// files) never outlives its process: SIGTERM removes it on the way out, and
// one left by a process killed outright goes at the next start, unless a
// live process is still writing it.
#include "app/io/unfinished_copies.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/io/file_io.hpp"
#include "tests/support/test_files.hpp"

namespace quillet {
namespace {

namespace fs = std::filesystem;
using testing_files::TempDir;

std::vector<std::string> hidden_copies_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(".quillet-")) names.push_back(name);
  }
  return names;
}

// The data folder (and so the list) of this test alone.
class UnfinishedCopies : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("XDG_DATA_HOME");
    if (old != nullptr) saved_ = old;
    ::setenv("XDG_DATA_HOME", data_.path().c_str(), 1);
  }
  void TearDown() override {
    if (saved_.empty()) {
      ::unsetenv("XDG_DATA_HOME");
    } else {
      ::setenv("XDG_DATA_HOME", saved_.c_str(), 1);
    }
  }

  // A child process that starts writing a hidden copy in `folder`, then
  // waits to be signalled; answers its pid once the copy stands there.
  pid_t child_writing_in(const fs::path& folder, bool handle_termination) {
    int ready[2];
    EXPECT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(ready[0]);
      if (handle_termination) remove_unfinished_copies_on_termination();
      auto copy = ReplacingFile::create(folder / "notes.clean.txt", ReplacingFile::Naming::Hidden);
      if (!copy.ok() || !copy->write("mail ann@example.com").ok()) ::_exit(3);
      (void)::write(ready[1], "r", 1);
      for (;;) ::pause();
    }
    ::close(ready[1]);
    char byte = 0;
    EXPECT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    return child;
  }

  TempDir data_;
  std::string saved_;
};

TEST_F(UnfinishedCopies, TerminationRemovesThem) {
  TempDir folder;
  const pid_t child = child_writing_in(folder.path(), true);
  EXPECT_EQ(hidden_copies_in(folder.path()).size(), 1u);
  ::kill(child, SIGTERM);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
  EXPECT_TRUE(hidden_copies_in(folder.path()).empty());
}

TEST_F(UnfinishedCopies, ThoseOfAKilledProcessGoAtTheNextStartAndLiveOnesStay) {
  TempDir folder;
  const pid_t child = child_writing_in(folder.path(), false);
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  const std::vector<std::string> left = hidden_copies_in(folder.path());
  ASSERT_EQ(left.size(), 1u);
  // One this process is writing now, listed as well.
  auto live = ReplacingFile::create(folder.path() / "other.clean.txt", ReplacingFile::Naming::Hidden);
  ASSERT_TRUE(live.ok()) << live.error();
  // Something else of that name pattern elsewhere, never listed, is no business of the sweep.
  testing_files::write_bytes(folder.path() / ".quillet-unlisted.tmp", "x");

  sweep_copies_of_killed_processes();
  std::vector<std::string> now = hidden_copies_in(folder.path());
  std::sort(now.begin(), now.end());
  ASSERT_EQ(now.size(), 2u);
  EXPECT_EQ(now[0], fs::path(live->temporary_path()).filename().string());
  EXPECT_EQ(now[1], ".quillet-unlisted.tmp");

  ASSERT_TRUE(live->write("done").ok());
  ASSERT_TRUE(live->commit().ok());
  sweep_copies_of_killed_processes();
  EXPECT_FALSE(fs::exists(unfinished_copies_list_path()));
  EXPECT_EQ(testing_files::read_bytes(folder.path() / "other.clean.txt"), "done");
}

}  // namespace
}  // namespace quillet
