// The Unicode sets behind \d \s \w, \p{..} and [:name:], resolved with ICU.
//
// Each set is built once per process and shared; lookups are thread-safe.
#pragma once

#include <memory>
#include <string_view>

#include "quillet/core/result.hpp"
#include "regex/code_point_set.hpp"

namespace quillet::core::regex {

using SharedSet = std::shared_ptr<const CodePointSet>;

SharedSet digit_set();  // \d: general category Nd
SharedSet space_set();  // \s: White_Space
SharedSet word_set();   // \w: letters, marks, Nd, connector punctuation

// The same test as word_set(), straight from ICU's character data.
bool is_word_code_point(char32_t code_point);

// \p{name}: a general category, script or binary property ("L", "Lu",
// "Greek", "Script=Greek", "Alphabetic"). Fails for unknown names.
Result<SharedSet> property_set(std::string_view name);

// [:name:] inside a bracket class; nullptr when `name` is not a POSIX class.
SharedSet posix_set(std::string_view name);

}  // namespace quillet::core::regex
