// Whether walking a pattern's matches with RE2 can take time quadratic in
// the length of the text.
//
// Each RE2 search runs until every thread that outranks its match has died.
// When such a thread can outlive the match by an unbounded stretch of text
// that also holds the next match (`.*y|x` on a long line of x, `a+b|a` on a
// run of a), every search runs over that stretch again. The exact matcher
// remembers what it learnt between searches, so such patterns walk their
// matches on it instead.
#pragma once

#include "regex/exact_program.hpp"

namespace quillet::core::regex {

// True when a search may run on past its match, over text where a later match
// lies, by a distance the program's size does not bound. Errs towards true:
// assertions count as passable, and a program too large to analyse cheaply
// is reported as at risk.
bool may_rescan_quadratically(const ExactProgram& program);

}  // namespace quillet::core::regex
