// A set of Unicode code points kept as sorted, disjoint, non-adjacent ranges.
//
// Classes are resolved into these sets once, at compile time; a matcher then
// tests a code point with one binary search.
#pragma once

#include <vector>

namespace quillet::core::regex {

inline constexpr char32_t MAX_CODE_POINT = 0x10FFFF;

struct CodePointRange {
  char32_t first = 0;
  char32_t last = 0;  // inclusive
  friend bool operator==(const CodePointRange&, const CodePointRange&) = default;
};

class CodePointSet {
 public:
  CodePointSet() = default;
  static CodePointSet of(char32_t code_point) { return range(code_point, code_point); }
  static CodePointSet range(char32_t first, char32_t last);
  static CodePointSet everything() { return range(0, MAX_CODE_POINT); }

  void add(char32_t code_point) { add_range(code_point, code_point); }
  void add_range(char32_t first, char32_t last);
  void add_set(const CodePointSet& other);
  void remove_range(char32_t first, char32_t last);
  // Everything in [0, MAX_CODE_POINT] not in the set.
  CodePointSet complement() const;

  bool contains(char32_t code_point) const;
  bool empty() const { return ranges_.empty(); }
  const std::vector<CodePointRange>& ranges() const { return ranges_; }
  friend bool operator==(const CodePointSet&, const CodePointSet&) = default;

 private:
  std::vector<CodePointRange> ranges_;
};

}  // namespace quillet::core::regex
