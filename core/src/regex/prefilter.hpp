// What a prefilter needs to know of a pattern: a byte-level pattern for
// Vectorscan whose matches are a superset of the pattern's, and how long a
// match can be.
//
// The superset form drops every assertion (anchors, \b, \B), reads captures
// as plain groups and lazy repeats as greedy ones, and lets any non-ASCII
// member of a class stand for any run of one to four bytes from 0x80 up. So
// wherever the pattern matches [s, e) in any text, valid UTF-8 or not, the
// superset form matches [s, e) too.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "regex/syntax.hpp"

namespace quillet::core::regex {

// The superset pattern in Vectorscan's syntax (no flags needed), or nullopt
// when the tree holds something it cannot express (a class that matches nothing).
std::optional<std::string> emit_prefilter(const Node& root);

// The longest match in bytes; nullopt when unbounded.
std::optional<std::size_t> max_match_bytes(const Node& root);

// A bounded pattern that every match of `root` begins with: `root` cut at its
// first repeat without an upper bound, which keeps only its minimum count.
// nullopt when that leaves something that can match the empty string.
std::optional<Node> bounded_head(const Node& root);

// Whether the pattern can match the empty string (assertions count as passable).
bool may_match_empty(const Node& root);

}  // namespace quillet::core::regex
