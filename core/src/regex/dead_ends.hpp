// What the exact matcher has learnt, while walking the matches of one text,
// about threads that cannot lead to a match.
//
// Whether a thread at instruction `pc` and position `at` can still reach
// MATCH depends only on the text from `at` on, not on how the thread got
// there or which threads run beside it. A search that outlives its last match
// proves every thread it ran after that match a dead end; the searches that
// follow (which start at or after that match's end) drop those threads at
// once instead of running them to their end again. Without this, a pattern
// such as `.*y|` makes every search of a long line run to the end of it, and
// walking the matches takes time quadratic in the line's length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quillet::core::regex {

class DeadEnds {
 public:
  explicit DeadEnds(std::size_t inst_count);

  // Searches never look back before `position`: forget what lies there.
  void forget_before(std::size_t position);

  bool contains(std::size_t at, std::uint32_t pc) const {
    if (at < base_ || at >= end_) return false;
    const std::uint64_t word = bits_[(at - base_) * words_per_row_ + pc / 64];
    return ((word >> (pc % 64)) & 1) != 0;
  }

  // Records a dead end. Past the memory limit it is not recorded, which costs
  // time on later searches but never changes what they find.
  void add(std::size_t at, std::uint32_t pc);

  void clear();

 private:
  std::size_t words_per_row_;
  std::size_t base_ = 0;  // position of the first row in bits_
  std::size_t end_ = 0;   // one past the position of the last row
  std::vector<std::uint64_t> bits_;
};

}  // namespace quillet::core::regex
