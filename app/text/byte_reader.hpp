// Little-endian reading over a byte buffer with a sticky failure flag: a
// read past the end yields zeros and marks the reader failed, so parsers
// of binary formats check ok() once after a group of reads.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace quillet {

class ByteReader {
 public:
  explicit ByteReader(std::string_view data) : data_(data) {}

  bool ok() const { return ok_; }
  std::size_t position() const { return position_; }
  std::size_t remaining() const { return data_.size() - position_; }
  bool at_end() const { return position_ >= data_.size(); }

  std::uint8_t u8() { return static_cast<std::uint8_t>(take(1)); }
  std::uint16_t u16() { return static_cast<std::uint16_t>(take(2)); }
  std::uint32_t u32() { return static_cast<std::uint32_t>(take(4)); }
  std::uint64_t u64() { return take(8); }
  double f64() { return std::bit_cast<double>(take(8)); }

  std::string_view bytes(std::size_t count) {
    if (!ok_ || count > remaining()) return fail_view();
    const std::string_view out = data_.substr(position_, count);
    position_ += count;
    return out;
  }
  void skip(std::size_t count) { bytes(count); }

 private:
  std::uint64_t take(std::size_t count) {
    if (!ok_ || count > remaining()) {
      fail_view();
      return 0;
    }
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < count; ++i) {
      value |= std::uint64_t{static_cast<unsigned char>(data_[position_ + i])} << (8 * i);
    }
    position_ += count;
    return value;
  }
  std::string_view fail_view() {
    ok_ = false;
    position_ = data_.size();
    return {};
  }

  std::string_view data_;
  std::size_t position_ = 0;
  bool ok_ = true;
};

}  // namespace quillet
