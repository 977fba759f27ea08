#include "app/vault/wipe_memory.hpp"

#include <string.h>

namespace quillet {

void wipe_bytes(void* block, std::size_t size) noexcept {
  if (block != nullptr) ::explicit_bzero(block, size);
}

// Not inlined, so that its frame lies below the caller's: the array is
// where the finished command's frames were.
[[gnu::noinline]] void scrub_stack() noexcept {
  char area[SCRUBBED_STACK_BYTES];
  ::explicit_bzero(area, sizeof area);
  // Keeps the frame from being folded away.
  asm volatile("" : : "r"(area) : "memory");
}

}  // namespace quillet
