/*
 * Tracks hidden copies in two places: a fixed table in this process and a list file that other
 * processes can read. Noting a copy locks it, adds its absolute path to the list and claims a
 * slot. Forgetting frees the slot only, so the line stays in the list until a sweep drops it. The
 * termination handler walks the table, while the sweep walks the list and tells live copies from
 * abandoned ones by their locks.
 */
#include "app/io/unfinished_copies.hpp"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "app/io/file_io.hpp"
#include "app/io/token_key.hpp"

namespace quillet {
namespace {

// A fixed table, so that a signal handler can read it: a slot is `ready`
// only while its path is complete.
struct Slot {
  std::atomic<int> state{0};  // 0 free, 1 being filled or emptied, 2 ready
  char path[PATH_MAX];
};
std::array<Slot, 64> slots;

void append_to_list(const std::filesystem::path& path) {
  const std::filesystem::path list = unfinished_copies_list_path();
  if (list.empty()) return;
  std::error_code ignored;
  std::filesystem::create_directories(list.parent_path(), ignored);
  const int fd = ::open(list.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return;
  // One write of the whole line: appends of other processes don't cut it.
  (void)write_all_bytes(fd, path.native() + "\n");
  ::close(fd);
}

bool is_hidden_copy_name(const std::string& name) {
  return name.starts_with(".quillet-") && name.ends_with(".tmp");
}

// The signal stays blocked while its own handler runs, so the raised one arrives on return; by
// then the default action is back and ends the process.
extern "C" void on_termination(int signal) {
  remove_unfinished_copies();
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

}  // namespace

std::filesystem::path unfinished_copies_list_path() {
  auto key = token_key_path();
  return key.ok() ? key->parent_path() / "unfinished-copies" : std::filesystem::path();
}

void note_unfinished_copy(const std::filesystem::path& path, int fd) {
  ::flock(fd, LOCK_EX | LOCK_NB);
  append_to_list(std::filesystem::absolute(path));
  if (path.native().size() >= PATH_MAX) return;
  // With all 64 slots taken the copy is only in the list, and a later sweep has to remove it.
  for (Slot& slot : slots) {
    // A failed exchange overwrites this with the slot's state, so each slot needs a fresh 0.
    int free = 0;
    if (!slot.state.compare_exchange_strong(free, 1)) continue;
    // State 1 keeps others off the path until the store of 2; the extra byte is the terminating
    // null that unlink needs.
    std::memcpy(slot.path, path.c_str(), path.native().size() + 1);
    slot.state.store(2);
    return;
  }
}

void forget_unfinished_copy(const std::filesystem::path& path) {
  for (Slot& slot : slots) {
    int ready = 2;
    if (!slot.state.compare_exchange_strong(ready, 1)) continue;
    const bool same = path.native() == slot.path;
    slot.state.store(same ? 0 : 2);
    if (same) return;
  }
}

void remove_unfinished_copies() noexcept {
  for (Slot& slot : slots) {
    int ready = 2;
    if (slot.state.compare_exchange_strong(ready, 1)) {
      ::unlink(slot.path);
      slot.state.store(0);
    }
  }
}

void remove_unfinished_copies_on_termination() {
  struct sigaction action {};
  action.sa_handler = on_termination;
  sigemptyset(&action.sa_mask);
  for (const int signal : {SIGTERM, SIGINT}) ::sigaction(signal, &action, nullptr);
}

void sweep_copies_of_killed_processes() {
  const std::filesystem::path list = unfinished_copies_list_path();
  if (list.empty()) return;
  std::vector<std::string> kept;
  {
    std::ifstream in(list);
    if (!in) return;
    for (std::string line; std::getline(in, line);) {
      const std::filesystem::path path(line);
      // Any other line is dropped from the list without touching the file it names.
      if (!path.is_absolute() || !is_hidden_copy_name(path.filename().native())) continue;
      const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
      if (fd < 0) continue;  // gone already
      struct stat info {};
      const bool ours = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::getuid();
      // The lock fails while the writer's descriptor holds its own, which the system releases when
      // that process dies.
      if (ours && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        kept.push_back(line);  // a live process is writing it
      } else if (ours) {
        ::unlink(path.c_str());
      }
      ::close(fd);
    }
  }
  std::string rest;
  for (const std::string& line : kept) rest += line + "\n";
  if (rest.empty()) {
    ::unlink(list.c_str());
  } else {
    (void)write_file_bytes(list, rest);
  }
}

}  // namespace quillet
