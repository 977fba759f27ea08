// The program's operator delete: every block its C++ code (and the C++
// libraries it loads) gives back is zeroed before the allocator reuses it,
// so a value copied into a string for a moment (an argument, a piece of a
// scan, an answer) is not left in freed memory after the vault forgot it.
// Linked into each program, never into a library: the replacement is
// global. AddressSanitizer builds keep the sanitizer's own allocator.
#include <malloc.h>

#include <cstdlib>
#include <new>

#include "app/vault/wipe_memory.hpp"

#ifndef __SANITIZE_ADDRESS__

namespace {

void wipe_and_free(void* block) noexcept {
  if (block == nullptr) return;
  quillet::wipe_bytes(block, ::malloc_usable_size(block));
  std::free(block);
}

}  // namespace

namespace quillet {
bool wipes_freed_memory() noexcept { return true; }
}  // namespace quillet

void operator delete(void* block) noexcept { wipe_and_free(block); }
void operator delete[](void* block) noexcept { wipe_and_free(block); }
void operator delete(void* block, std::size_t) noexcept { wipe_and_free(block); }
void operator delete[](void* block, std::size_t) noexcept { wipe_and_free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { wipe_and_free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { wipe_and_free(block); }
void operator delete(void* block, std::align_val_t) noexcept { wipe_and_free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { wipe_and_free(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { wipe_and_free(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { wipe_and_free(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { wipe_and_free(block); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept { wipe_and_free(block); }

#else

namespace quillet {
bool wipes_freed_memory() noexcept { return false; }
}  // namespace quillet

#endif
