// Leaving no value behind in memory the program gives back.
//
// Texts pass through many buffers on their way (a call's arguments, the
// scan's pieces, the answer); the vault forgets its own values, and these
// make sure the copies do not outlive it: every block the C++ code frees is
// zeroed first (wipe_on_free.cpp, linked into each program), and each thread
// that runs a command scrubs the stack it used when the command is done.
#pragma once

#include <cstddef>

namespace quillet {

// How much of the calling thread's stack scrub_stack overwrites: well past
// what a command uses (the deepest, a JSON parse and a scan, a few tens of
// kilobytes).
inline constexpr std::size_t SCRUBBED_STACK_BYTES = std::size_t{256} << 10;

// Overwrites the SCRUBBED_STACK_BYTES of stack below the caller's frame,
// where the command that just returned kept its locals.
void scrub_stack() noexcept;

// Zeroes `size` bytes at `block` in a way the compiler keeps.
void wipe_bytes(void* block, std::size_t size) noexcept;

// True when this program zeroes freed blocks (not under AddressSanitizer,
// which keeps its own allocator).
bool wipes_freed_memory() noexcept;

}  // namespace quillet
