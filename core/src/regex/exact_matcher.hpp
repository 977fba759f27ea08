// The exact matcher: Unicode-correct \b and \B where RE2 only knows ASCII.
//
// Pattern::for_each_match hands a text to it when needs_exact_matcher() says
// RE2 could get the text wrong; tests and the fuzz target call it directly to
// check the two matchers against each other.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "regex/exact_program.hpp"
#include "regex/regex.hpp"

namespace quillet::core::regex {

// Whether RE2's ASCII-only word boundaries could give a wrong answer for
// `program` on `subject`: a \b or \B beside a non-ASCII word character, or a
// \B inside any multi-byte character, where RE2 sees a non-word byte on both
// sides and reports a position that is not a character boundary.
bool needs_exact_matcher(const ExactProgram& program, const Subject& subject);

// Every match of `program` in `text` in the find-all order Pattern documents,
// with `groups` groups each (clamped to the program's).
// With `ends`, searches skip text where no match can start.
void for_each_exact_match(const ExactProgram& program, std::string_view text, std::size_t groups,
                          const std::function<void(const MatchGroups&)>& on_match,
                          const MatchEnds* ends = nullptr);

}  // namespace quillet::core::regex
