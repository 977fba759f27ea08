// The prefilter database of the built-in patterns, compiled and serialized
// when the library is built (see save_builtin_prefilter.cpp), so that a
// process does not spend most of a second compiling it at start.
#pragma once

#include <span>

namespace quillet::core {

// What PatternSet::serialize() wrote for the scan plan at build time; empty
// in the build tool itself, which has yet to make it.
std::span<const char> builtin_prefilter_database();

}  // namespace quillet::core
