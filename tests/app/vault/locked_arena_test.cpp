// The locked arena hands out usable, aligned blocks and wipes each block
// before anyone gets it again.
#include "app/vault/locked_arena.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "app/vault/wiping_allocator.hpp"

namespace quillet {
namespace {

TEST(LockedArena, ReleasedBlocksComeBackWiped) {
  // Small sizes of several classes, the largest small one, and large blocks.
  for (const std::size_t bytes : {std::size_t{1}, std::size_t{24}, std::size_t{100}, std::size_t{4096},
                                  std::size_t{4097}, std::size_t{300000}}) {
    auto* block = static_cast<unsigned char*>(locked_allocate(bytes));
    ASSERT_NE(block, nullptr) << bytes;
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u) << bytes;
    std::memset(block, 0xA5, bytes);
    locked_release(block, bytes);
    // The same class hands the last released block out first.
    auto* again = static_cast<unsigned char*>(locked_allocate(bytes));
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(std::all_of(again, again + bytes, [](unsigned char c) { return c == 0; })) << bytes;
    locked_release(again, bytes);
  }
}

TEST(LockedArena, LiveBlocksDoNotOverlapAcrossThreads) {
  auto work = [](unsigned char seed) {
    std::vector<std::pair<unsigned char*, std::size_t>> blocks;
    for (std::size_t i = 0; i < 2000; ++i) {
      const std::size_t bytes = 1 + (i * 37 + seed) % 5000;
      auto* block = static_cast<unsigned char*>(locked_allocate(bytes));
      ASSERT_NE(block, nullptr);
      std::memset(block, seed, bytes);
      blocks.emplace_back(block, bytes);
      if (i % 3 == 0) {  // release some on the way, so blocks are reused
        auto [old, old_bytes] = blocks[blocks.size() / 2];
        ASSERT_TRUE(std::all_of(old, old + old_bytes, [seed](unsigned char c) { return c == seed; }));
        locked_release(old, old_bytes);
        blocks.erase(blocks.begin() + static_cast<std::ptrdiff_t>(blocks.size() / 2));
      }
    }
    for (auto [block, bytes] : blocks) {
      ASSERT_TRUE(std::all_of(block, block + bytes, [seed](unsigned char c) { return c == seed; }));
      locked_release(block, bytes);
    }
  };
  std::thread first(work, static_cast<unsigned char>(0x11));
  std::thread second(work, static_cast<unsigned char>(0x22));
  first.join();
  second.join();
}

TEST(LockedArena, SecretStringsGrowAndKeepTheirText) {
  SecretString secret;
  std::string plain;
  for (int i = 0; i < 3000; ++i) {
    secret += static_cast<char>('a' + i % 26);
    plain += static_cast<char>('a' + i % 26);
  }
  EXPECT_EQ(std::string(secret.begin(), secret.end()), plain);
}

}  // namespace
}  // namespace quillet
