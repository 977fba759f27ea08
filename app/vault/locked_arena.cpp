/*
 * Hands out zeroed memory from locked pages. Requests up to kLargestSmall go to one shared Arena,
 * which reuses a released block of the same size class or cuts a new one from its current chunk;
 * larger ones are mapped and unmapped singly. The arena keeps its chunks for the life of the
 * process.
 */
#include "app/vault/locked_arena.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <mutex>

namespace quillet {
namespace {

constexpr std::size_t kSmallestClass = 16;  // and the alignment of every small block
constexpr std::size_t kClassCount = 9;      // 16, 32, ... 4096 bytes
constexpr std::size_t kLargestSmall = kSmallestClass << (kClassCount - 1);
constexpr std::size_t kChunkBytes = 256 * 1024;

// Rounds up to a power-of-two class: 20 bytes give index 1, a 32-byte block, and 0 bytes give
// index 0.
std::size_t size_class(std::size_t bytes) {
  std::size_t index = 0;
  while ((kSmallestClass << index) < bytes) ++index;
  return index;
}

std::size_t page_rounded(std::size_t bytes) {
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  return (bytes + page - 1) / page * page;
}

// Fresh pages kept out of swap and out of core dumps.
void* map_locked(std::size_t bytes) {
  void* pages = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (pages == MAP_FAILED) return nullptr;
  ::mlock(pages, bytes);
  ::madvise(pages, bytes, MADV_DONTDUMP);
  return pages;
}

class Arena {
 public:
  void* allocate(std::size_t bytes) {
    const std::size_t index = size_class(bytes);
    std::lock_guard lock(mutex_);
    if (FreeBlock* block = free_[index]) {
      free_[index] = block->next;
      // The link is the one non-zero part of a free block; clearing it hands the block out fully
      // zeroed.
      block->next = nullptr;
      return block;
    }
    const std::size_t size = kSmallestClass << index;
    // Both pointers start as null, so the first request maps a chunk here too.
    if (static_cast<std::size_t>(chunk_end_ - cursor_) < size) {
      // The rest of the old chunk (less than one block of this class) is left unused.
      auto* chunk = static_cast<char*>(map_locked(kChunkBytes));
      if (chunk == nullptr) return nullptr;
      cursor_ = chunk;
      chunk_end_ = chunk + kChunkBytes;
    }
    void* block = cursor_;
    cursor_ += size;
    return block;
  }

  void release(void* block, std::size_t bytes) {
    const std::size_t index = size_class(bytes);
    // Wipes the whole class size, before the free-list link is stored in the block's first bytes.
    explicit_bzero(block, kSmallestClass << index);
    std::lock_guard lock(mutex_);
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = free_[index];
    free_[index] = freed;
  }

 private:
  struct FreeBlock {
    FreeBlock* next;
  };
  std::mutex mutex_;
  std::array<FreeBlock*, kClassCount> free_{};
  char* cursor_ = nullptr;
  char* chunk_end_ = nullptr;
};

// Never destroyed: blocks may be released by static objects' destructors.
Arena& arena() {
  static Arena* const instance = new Arena;
  return *instance;
}

}  // namespace

void* locked_allocate(std::size_t bytes) noexcept {
  if (bytes <= kLargestSmall) return arena().allocate(bytes);
  return map_locked(page_rounded(bytes));
}

void locked_release(void* block, std::size_t bytes) noexcept {
  if (block == nullptr) return;
  // `bytes` picks the path and size again, so a figure other than the requested one could reach
  // the wrong list or unmap the wrong length.
  if (bytes <= kLargestSmall) return arena().release(block, bytes);
  const std::size_t size = page_rounded(bytes);
  // Wiped while still locked, since unlocked pages could be swapped out with their contents.
  explicit_bzero(block, size);
  ::munlock(block, size);
  ::munmap(block, size);
}

}  // namespace quillet
