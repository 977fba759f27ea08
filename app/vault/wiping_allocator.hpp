// Memory for remembered values: locked into RAM where the system allows
// (so it is never swapped to disk) and overwritten with zeros before it is
// given back. Strings and containers of secrets use it throughout, so that
// short strings stored inside their owner's block are wiped too. The blocks
// come from the locked arena (locked_arena.hpp), which locks by the page.
#pragma once

#include <cstdlib>
#include <new>
#include <string>

#include "app/vault/locked_arena.hpp"

namespace quillet {

template <class T>
struct WipingAllocator {
  using value_type = T;

  WipingAllocator() = default;
  template <class U>
  WipingAllocator(const WipingAllocator<U>&) noexcept {}  // NOLINT: rebinding is implicit

  T* allocate(std::size_t n) {
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    void* block = locked_allocate(n * sizeof(T));
    if (block == nullptr) throw std::bad_alloc();
    return static_cast<T*>(block);
  }
  void deallocate(T* block, std::size_t n) noexcept { locked_release(block, n * sizeof(T)); }

  template <class U>
  bool operator==(const WipingAllocator<U>&) const noexcept { return true; }
};

using SecretString = std::basic_string<char, std::char_traits<char>, WipingAllocator<char>>;

}  // namespace quillet
