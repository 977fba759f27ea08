// Memory for secrets, locked into RAM by the page and wiped before reuse.
//
// Small blocks are carved from chunks that are locked once, when the arena
// takes them from the system, and go back to a free list of their size
// class when released: handing a block out and taking it back costs no
// system call. A large block gets pages of its own, locked and unmapped
// with it. Locking is best effort (RLIMIT_MEMLOCK may refuse); the wipe
// always happens.
#pragma once

#include <cstddef>

namespace quillet {

// A block of at least `bytes`, aligned for any type; nullptr when out of memory.
void* locked_allocate(std::size_t bytes) noexcept;
// Overwrites the block with zeros and takes it back. `bytes` is what was asked for.
void locked_release(void* block, std::size_t bytes) noexcept;

}  // namespace quillet
