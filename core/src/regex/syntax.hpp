// The syntax tree of a parsed pattern.
//
// Flags are already applied: (?i) is folded into literals and class sets, (?s)
// into the set of `.`, (?m) into the anchor kinds, (?U) into `greedy`. A
// matcher needs no flag state and no Unicode tables beyond the sets here and
// case_orbit() for case-insensitive literals.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "regex/code_point_set.hpp"

namespace quillet::core::regex {

enum class NodeKind {
  EMPTY,              // matches the empty string
  LITERAL,            // code_point; any member of its case_orbit() when case_insensitive
  CLASS,              // one code point in *set (negation and folding already applied)
  TEXT_START,         // \A, or ^ without (?m)
  TEXT_END,           // \z, or $ without (?m)
  LINE_START,         // ^ under (?m): start of text or just after \n
  LINE_END,           // $ under (?m): end of text or just before \n
  WORD_BOUNDARY,      // \b: word-ness (word_set) differs on the two sides
  NOT_WORD_BOUNDARY,  // \B
  CAPTURE,            // children[0], recorded as group capture_index (named when name is set)
  CONCAT,             // children in order
  ALTERNATE,          // children tried in order, leftmost first
  REPEAT,             // children[0] between min and max times (max UNBOUNDED), greedy or lazy
};

inline constexpr int UNBOUNDED = -1;

struct Node {
  NodeKind kind = NodeKind::EMPTY;

  char32_t code_point = 0;        // LITERAL
  bool case_insensitive = false;  // LITERAL; set only when the orbit has other members

  std::shared_ptr<const CodePointSet> set;  // CLASS

  std::size_t capture_index = 0;  // CAPTURE, counted from 1 by opening parenthesis
  std::string name;               // CAPTURE, empty when unnamed

  int min = 0;         // REPEAT
  int max = 0;         // REPEAT, or UNBOUNDED
  bool greedy = true;  // REPEAT

  std::vector<Node> children;  // CAPTURE and REPEAT: exactly one; CONCAT, ALTERNATE: two or more
};

struct Syntax {
  Node root;
  std::size_t capture_count = 0;
  std::vector<std::string> group_names;  // [i] names group i ("" unnamed); [0] is the whole match
  bool uses_word_boundary = false;       // holds \b or \B somewhere
};

}  // namespace quillet::core::regex
