// Compiles a syntax tree into the exact matcher's program.
//
// Counted repetition is written out as copies of its body, so the program
// grows with the counts. The rule: a program may hold at most
// MAX_EXACT_CELLS / (2 × (capture_count + 1)) instructions, since a search
// keeps that many capture slots per instruction in each of its two thread
// lists; beyond that compile_exact() fails and so does Pattern::compile for
// a pattern that needs the program (one using \b or \B). The bound keeps a
// search under about 64 MiB however the pattern is written.
#pragma once

#include <cstddef>

#include "quillet/core/result.hpp"
#include "regex/exact_program.hpp"
#include "regex/syntax.hpp"

namespace quillet::core::regex {

inline constexpr std::size_t MAX_EXACT_CELLS = std::size_t{1} << 22;

Result<ExactProgram> compile_exact(const Syntax& syntax);

// Whether `node` can match without consuming a character.
bool can_match_empty(const Node& node);

}  // namespace quillet::core::regex
