#include "regex/dead_ends.hpp"

#include <algorithm>

namespace quillet::core::regex {
namespace {

// 64 MiB of rows at most: a row per text position, a bit per instruction.
constexpr std::size_t MAX_WORDS = std::size_t{8} << 20;

}  // namespace

DeadEnds::DeadEnds(std::size_t inst_count)
    : words_per_row_(std::max<std::size_t>(1, (inst_count + 63) / 64)) {}

void DeadEnds::clear() {
  bits_.clear();
  base_ = end_ = 0;
}

void DeadEnds::forget_before(std::size_t position) {
  if (position <= base_) return;
  if (position >= end_) {
    clear();
    return;
  }
  // Dropping rows moves the ones after them; doing it only once half the
  // rows are stale keeps the cost linear over a walk of the text.
  const std::size_t stale = position - base_;
  if (stale * 2 < end_ - base_) return;
  bits_.erase(bits_.begin(), bits_.begin() + static_cast<std::ptrdiff_t>(stale * words_per_row_));
  base_ = position;
}

void DeadEnds::add(std::size_t at, std::uint32_t pc) {
  if (bits_.empty()) base_ = end_ = at;
  if (at < base_) return;
  if (at >= end_) {
    const std::size_t rows = at - base_ + 1;
    if (rows > MAX_WORDS / words_per_row_) return;
    bits_.resize(rows * words_per_row_);
    end_ = at + 1;
  }
  bits_[(at - base_) * words_per_row_ + pc / 64] |= std::uint64_t{1} << (pc % 64);
}

}  // namespace quillet::core::regex
