// UTF-8 byte offsets turned into UTF-16 code-unit offsets, for the page,
// whose strings index by UTF-16 unit. The engine reports byte offsets; this
// is the one place they are converted.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace quillet {

// Holds a view: the text must outlive it. Building it reads the text once;
// each conversion then reads at most STRIDE bytes.
class Utf16Offsets {
 public:
  explicit Utf16Offsets(std::string_view text);

  // The UTF-16 offset of byte `offset` (clamped to the text's size). An
  // offset inside a character counts that character as before it.
  std::size_t operator()(std::size_t offset) const;

 private:
  static constexpr std::size_t STRIDE = 64;
  std::string_view text_;
  std::vector<std::size_t> checkpoints_;  // [k]: UTF-16 units before byte k * STRIDE
};

}  // namespace quillet
