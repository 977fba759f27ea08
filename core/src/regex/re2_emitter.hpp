// Writes a syntax tree as an RE2 pattern that means the same thing.
//
// The output carries no flags: case folding, `.` and the anchors are already
// spelled out in the tree, and classes are written as explicit code point
// ranges, so RE2's own Unicode tables and folding never come into play.
// Counted repetition beyond RE2's limit of 1000 is rewritten into pieces.
#pragma once

#include <string>

#include "quillet/core/result.hpp"
#include "regex/syntax.hpp"

namespace quillet::core::regex {

Result<std::string> emit_re2(const Node& root);

}  // namespace quillet::core::regex
