// After "Forget values" no copy of a remembered value is left anywhere in
// the program's writable memory: not in the vault, nor in the buffers the
// calls passed through (arguments, scans, answers, the restored text).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/commands/commands.hpp"
#include "app/vault/value_vault.hpp"
#include "app/vault/wipe_memory.hpp"
#include "tests/support/dispatch_and_wait.hpp"

namespace quillet {
namespace {

// The values are kept masked in the test itself, so that the test's own
// copies don't count: each is unmasked only inside the calls' thread.
constexpr char MASK = 0x5a;

std::string masked(std::string_view plain) {
  std::string out(plain);
  for (char& c : out) c = static_cast<char>(c ^ MASK);
  return out;
}

std::string unmasked(const std::string& hidden) { return masked(hidden); }

// How many times the masked value occurs in `bytes`.
std::size_t count_in(const char* bytes, std::size_t size, const std::string& hidden) {
  std::size_t count = 0;
  const char first = static_cast<char>(hidden[0] ^ MASK);
  for (const char* at = bytes; (at = static_cast<const char*>(std::memchr(at, first, size - static_cast<std::size_t>(at - bytes)))) != nullptr;
       ++at) {
    if (static_cast<std::size_t>(bytes + size - at) < hidden.size()) break;
    bool same = true;
    for (std::size_t i = 1; i < hidden.size() && same; ++i) same = (at[i] ^ MASK) == hidden[i];
    count += same;
  }
  return count;
}

// Occurrences of each value in every writable mapping of this process,
// read through /proc/self/mem into a buffer that is itself left out.
std::vector<std::size_t> occurrences(const std::vector<std::string>& hidden) {
  constexpr std::size_t CHUNK = 1 << 20;
  void* buffer = ::mmap(nullptr, CHUNK + 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  const auto skip_from = reinterpret_cast<std::uintptr_t>(buffer);
  const int mem = ::open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
  std::vector<std::size_t> counts(hidden.size(), 0);
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    std::istringstream fields(line);
    std::string range, perms;
    fields >> range >> perms;
    if (perms.size() < 2 || perms[1] != 'w') continue;
    const std::uintptr_t start = std::stoull(range.substr(0, range.find('-')), nullptr, 16);
    const std::uintptr_t end = std::stoull(range.substr(range.find('-') + 1), nullptr, 16);
    if (start == skip_from) continue;
    // Chunks overlap by a page so that a value across a chunk's edge is seen.
    for (std::uintptr_t at = start; at < end; at += CHUNK) {
      const std::size_t want = std::min<std::uintptr_t>(CHUNK + 4096, end - at);
      const ssize_t got = ::pread(mem, buffer, want, static_cast<off_t>(at));
      if (got <= 0) continue;
      const std::size_t counted = std::min<std::size_t>(static_cast<std::size_t>(got), CHUNK + 4096);
      for (std::size_t i = 0; i < hidden.size(); ++i) {
        // A value starting in the overlap belongs to the next chunk.
        const std::size_t limit = at + CHUNK < end ? std::min(counted, CHUNK + hidden[i].size() - 1) : counted;
        counts[i] += count_in(static_cast<const char*>(buffer), limit, hidden[i]);
      }
    }
  }
  ::close(mem);
  ::munmap(buffer, CHUNK + 4096);
  return counts;
}

TEST(ForgetValues, LeavesNoCopyInTheProgramsMemory) {
  if (!wipes_freed_memory()) GTEST_SKIP() << "AddressSanitizer keeps its own allocator";
  // Longer than a string's inline buffer, as most values are.
  const std::vector<std::string> hidden = {masked("ann.lee@example-corp.com"), masked("AKIAIOSFODNN7EXAMPLE"),
                                           masked("Tr0ub4dor&3xyz!Qv9")};
  ValueVault vault;
  Dispatcher dispatcher;
  install_text_commands(dispatcher);
  install_vault_commands(dispatcher, vault);

  // The calls the window makes, on a thread of their own as the window's
  // worker runs them.
  std::thread calls([&] {
    const std::string prompt = "Mail " + unmasked(hidden[0]) + " the key " + unmasked(hidden[1]) +
                               " and password: " + unmasked(hidden[2]) + " today.";
    Json args = Json::object();
    args["text"] = prompt;
    args["sensitivity"] = 80u;
    args["mode"] = "mask";
    args["customPatterns"] = Json::array();
    const CommandReply cleaned = testing_commands::dispatch_and_wait(dispatcher, "sanitize_text", args);
    ASSERT_TRUE(cleaned.ok) << cleaned.value.dump();
    const CommandReply remembered = testing_commands::dispatch_and_wait(dispatcher, "remember_prompt", args);
    ASSERT_TRUE(remembered.ok) << remembered.value.dump();
    Json answer = Json::object();
    answer["text"] = "Done: " + remembered.value["sanitized"].get<std::string>();
    answer["promptId"] = nullptr;
    const CommandReply restored = testing_commands::dispatch_and_wait(dispatcher, "restore_text", answer);
    ASSERT_TRUE(restored.ok) << restored.value.dump();
    EXPECT_NE(restored.value.dump().find(unmasked(hidden[1])), std::string::npos) << restored.value.dump();
  });
  calls.join();

  // Before Forget the vault holds each value.
  for (const std::size_t count : occurrences(hidden)) EXPECT_GE(count, 1u);
  std::thread forget([&] { testing_commands::dispatch_and_wait(dispatcher, "forget_values", Json::object()); });
  forget.join();
  const std::vector<std::size_t> left = occurrences(hidden);
  for (std::size_t i = 0; i < hidden.size(); ++i) EXPECT_EQ(left[i], 0u) << "value " << i << " (" << hidden[i].size() << " bytes)";
}

}  // namespace
}  // namespace quillet
