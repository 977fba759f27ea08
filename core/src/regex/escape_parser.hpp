// Backslash escapes, in and out of bracket classes.
#pragma once

#include "regex/pattern_reader.hpp"
#include "regex/syntax.hpp"
#include "regex/unicode_classes.hpp"

namespace quillet::core::regex {

struct Escape {
  enum class Kind { CODE_POINT, SET, ASSERTION };
  Kind kind = Kind::CODE_POINT;
  char32_t code_point = 0;               // CODE_POINT
  SharedSet set;                         // SET, before negation
  bool negated = false;                  // SET: \D \S \W \P{..} \p{^..}
  NodeKind assertion = NodeKind::EMPTY;  // ASSERTION
};

// Parses one escape; `reader` is on the backslash. Inside a class \b is a
// backspace and assertions are refused. Look-around, back-references and
// unknown escapes of letters and digits are errors.
bool parse_escape(PatternReader& reader, bool in_class, Escape& out);

}  // namespace quillet::core::regex
