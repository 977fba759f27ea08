// Bracket classes, and the rule that turns a class item into its final set.
#pragma once

#include "regex/code_point_set.hpp"
#include "regex/pattern_reader.hpp"
#include "regex/unicode_classes.hpp"

namespace quillet::core::regex {

// The set an item denotes: under (?i) it is first closed over case folding,
// then negated if asked, so that (?i)[^a] matches neither "a" nor "A".
SharedSet resolve_set(const SharedSet& positive, bool negated, bool case_insensitive);

// Parses a bracket class; `reader` is on the '['. `out` is the final set,
// folded and negated.
bool parse_class(PatternReader& reader, bool case_insensitive, SharedSet& out);

}  // namespace quillet::core::regex
