#include "app/vault/wiping_allocator.hpp"

#include <sys/mman.h>

#include <cstring>

namespace quillet {

void lock_memory(void* block, std::size_t bytes) noexcept {
  mlock(block, bytes);  // best effort: RLIMIT_MEMLOCK may refuse, the wipe still happens
}

void wipe_memory(void* block, std::size_t bytes) noexcept {
  explicit_bzero(block, bytes);
  munlock(block, bytes);
}

}  // namespace quillet
