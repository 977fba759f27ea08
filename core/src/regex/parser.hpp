// The front end: pattern text to syntax tree, refusing what the dialect lacks.
#pragma once

#include <string_view>

#include "quillet/core/result.hpp"
#include "regex/syntax.hpp"

namespace quillet::core::regex {

// Counted repetition accepts counts up to this; larger ones are refused.
inline constexpr int MAX_REPEAT_COUNT = 100000;
// Groups may nest this deep; it bounds recursion in every pass over the tree.
inline constexpr std::size_t MAX_NESTING_DEPTH = 200;

Result<Syntax> parse(std::string_view pattern);

}  // namespace quillet::core::regex
