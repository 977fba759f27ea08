/*
 * Keeps a set as a sorted list of inclusive ranges with a gap of at least one code point between
 * neighbours. The mutators restore that form before returning, and complement and contains depend
 * on it, since they walk or search the list without sorting or merging again.
 */
#include "regex/code_point_set.hpp"

#include <algorithm>
#include <iterator>

namespace quillet::core::regex {

CodePointSet CodePointSet::range(char32_t first, char32_t last) {
  CodePointSet set;
  set.add_range(first, last);
  return set;
}

// With 1-3 and 7-9 stored, adding 4-6 starts at 1-3, because 3 + 1 is not below 4, then absorbs
// 7-9 and leaves 1-9.
void CodePointSet::add_range(char32_t first, char32_t last) {
  if (first > last) return;
  // Ranges that overlap or touch [first, last] are merged into it.
  auto begin = std::lower_bound(ranges_.begin(), ranges_.end(), first,
                                [](const CodePointRange& r, char32_t cp) { return r.last + 1 < cp; });
  auto end = begin;
  while (end != ranges_.end() && end->first <= last + 1) {
    first = std::min(first, end->first);
    last = std::max(last, end->last);
    ++end;
  }
  begin = ranges_.erase(begin, end);
  ranges_.insert(begin, CodePointRange{first, last});
}

void CodePointSet::add_set(const CodePointSet& other) {
  if (ranges_.empty()) {
    ranges_ = other.ranges_;
    return;
  }
  std::vector<CodePointRange> merged;
  merged.reserve(ranges_.size() + other.ranges_.size());
  std::merge(ranges_.begin(), ranges_.end(), other.ranges_.begin(), other.ranges_.end(),
             std::back_inserter(merged),
             [](const CodePointRange& a, const CodePointRange& b) { return a.first < b.first; });
  // The merge is finished before this clear, so other may be this same set.
  ranges_.clear();
  for (const CodePointRange& r : merged) {
    if (!ranges_.empty() && r.first <= ranges_.back().last + 1) {
      ranges_.back().last = std::max(ranges_.back().last, r.last);
    } else {
      ranges_.push_back(r);
    }
  }
}

void CodePointSet::remove_range(char32_t first, char32_t last) {
  if (first > last) return;
  std::vector<CodePointRange> kept;
  kept.reserve(ranges_.size() + 1);
  for (const CodePointRange& r : ranges_) {
    if (r.last < first || r.first > last) {
      kept.push_back(r);
      continue;
    }
    // Removing 4-6 from 1-9 keeps both ends, 1-3 and 7-9, hence the extra slot reserved above.
    if (r.first < first) kept.push_back({r.first, first - 1});
    if (r.last > last) kept.push_back({last + 1, r.last});
  }
  ranges_ = std::move(kept);
}

CodePointSet CodePointSet::complement() const {
  CodePointSet result;
  char32_t next = 0;
  for (const CodePointRange& r : ranges_) {
    if (r.first > next) result.ranges_.push_back({next, r.first - 1});
    next = r.last + 1;
  }
  // A range that reaches MAX_CODE_POINT moves next past it, so no tail is added; an empty set
  // yields the full range.
  if (next <= MAX_CODE_POINT) result.ranges_.push_back({next, MAX_CODE_POINT});
  return result;
}

bool CodePointSet::contains(char32_t code_point) const {
  // This finds the first range starting after code_point, so only the one before it can hold it.
  auto it = std::upper_bound(ranges_.begin(), ranges_.end(), code_point,
                             [](char32_t cp, const CodePointRange& r) { return cp < r.first; });
  return it != ranges_.begin() && std::prev(it)->last >= code_point;
}

}  // namespace quillet::core::regex
