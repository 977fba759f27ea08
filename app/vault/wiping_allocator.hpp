// Memory for remembered values: locked into RAM where the system allows
// (so it is never swapped to disk) and overwritten with zeros before it is
// given back. Strings and containers of secrets use it throughout, so that
// short strings stored inside their owner's block are wiped too.
#pragma once

#include <cstdlib>
#include <new>
#include <string>

namespace quillet {

// Keeps a block out of swap, as far as the memory-lock limit allows.
void lock_memory(void* block, std::size_t bytes) noexcept;
// Overwrites a block with zeros (not optimised away) and unlocks it.
void wipe_memory(void* block, std::size_t bytes) noexcept;

template <class T>
struct WipingAllocator {
  using value_type = T;

  WipingAllocator() = default;
  template <class U>
  WipingAllocator(const WipingAllocator<U>&) noexcept {}  // NOLINT: rebinding is implicit

  T* allocate(std::size_t n) {
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    void* block = std::malloc(n * sizeof(T));
    if (block == nullptr) throw std::bad_alloc();
    lock_memory(block, n * sizeof(T));
    return static_cast<T*>(block);
  }
  void deallocate(T* block, std::size_t n) noexcept {
    wipe_memory(block, n * sizeof(T));
    std::free(block);
  }

  template <class U>
  bool operator==(const WipingAllocator<U>&) const noexcept { return true; }
};

using SecretString = std::basic_string<char, std::char_traits<char>, WipingAllocator<char>>;

}  // namespace quillet
