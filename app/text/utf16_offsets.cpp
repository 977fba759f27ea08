#include "app/text/utf16_offsets.hpp"

#include <algorithm>

namespace quillet {
namespace {

// Each character counts at its lead byte: continuation bytes count nothing,
// a four-byte character (outside the BMP) two units, every other one.
std::size_t units_of_byte(char byte) {
  const auto b = static_cast<unsigned char>(byte);
  if ((b & 0xC0U) == 0x80U) return 0;
  return b >= 0xF0U ? 2 : 1;
}

}  // namespace

Utf16Offsets::Utf16Offsets(std::string_view text) : text_(text) {
  checkpoints_.reserve(text.size() / STRIDE + 1);
  std::size_t units = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i % STRIDE == 0) checkpoints_.push_back(units);
    units += units_of_byte(text[i]);
  }
  if (text.size() % STRIDE == 0) checkpoints_.push_back(units);
}

std::size_t Utf16Offsets::operator()(std::size_t offset) const {
  offset = std::min(offset, text_.size());
  std::size_t at = offset / STRIDE * STRIDE;
  std::size_t units = checkpoints_[offset / STRIDE];
  for (; at < offset; ++at) units += units_of_byte(text_[at]);
  return units;
}

}  // namespace quillet
