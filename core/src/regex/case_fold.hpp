// Unicode simple case folding, as (?i) applies it.
//
// Code points with the same simple case folding form an orbit ("k", "K" and
// KELVIN SIGN U+212A). Under (?i) a literal matches its whole orbit and a
// class is closed over orbits before any negation.
#pragma once

#include <span>

#include "regex/code_point_set.hpp"

namespace quillet::core::regex {

// The orbit of `code_point`, sorted, itself included; empty when no other code
// point folds with it.
std::span<const char32_t> case_orbit(char32_t code_point);

// `set` plus every code point that folds together with a member of it.
CodePointSet close_over_case(const CodePointSet& set);

}  // namespace quillet::core::regex
