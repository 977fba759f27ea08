// The record layer of BIFF12 (the parts of an XLSB package): a record type
// and a size, each a little-endian number of 7-bit groups.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/text/byte_reader.hpp"

namespace quillet {

struct Biff12Record {
  std::uint32_t type = 0;
  std::string_view data;
};

class Biff12Records {
 public:
  explicit Biff12Records(std::string_view part) : part_(part) {}
  // The next record; nothing at the end, or when a record is damaged.
  std::optional<Biff12Record> next();
  bool damaged() const { return damaged_; }

 private:
  std::optional<std::uint32_t> number(int max_bytes);

  std::string_view part_;
  std::size_t offset_ = 0;
  bool damaged_ = false;
};

// XLWideString: a 32-bit character count and UTF-16LE characters.
std::optional<std::string> read_wide_string(ByteReader& reader);

}  // namespace quillet
