/*
 * Splits a part into records, one per next() call; their data views the part's bytes, which must
 * outlive them.
 */
#include "app/spreadsheet/biff12_records.hpp"

#include "app/spreadsheet/biff8_records.hpp"

namespace quillet {

// Lowest group first, a set high bit meaning more follow: 0x81 0x01 gives 1 + (1 << 7) = 129.
std::optional<std::uint32_t> Biff12Records::number(int max_bytes) {
  std::uint32_t value = 0;
  for (int i = 0; i < max_bytes; ++i) {
    if (offset_ >= part_.size()) return std::nullopt;
    const auto byte = static_cast<unsigned char>(part_[offset_++]);
    value |= std::uint32_t{byte & 0x7Fu} << (7 * i);
    if ((byte & 0x80) == 0) return value;
  }
  return std::nullopt;
}

std::optional<Biff12Record> Biff12Records::next() {
  if (offset_ >= part_.size()) return std::nullopt;
  const auto type = number(2);
  const auto size = number(4);
  if (!type || !size || *size > part_.size() - offset_) {
    damaged_ = true;
    // Makes later calls return nothing too; only damaged() tells this from a normal end.
    offset_ = part_.size();
    return std::nullopt;
  }
  Biff12Record record{*type, part_.substr(offset_, *size)};
  offset_ += *size;
  return record;
}

std::optional<std::string> read_wide_string(ByteReader& reader) {
  const std::uint32_t count = reader.u32();
  // Halving what remains, rather than doubling the count, can't overflow.
  if (!reader.ok() || count > reader.remaining() / 2) return std::nullopt;
  return decode_biff_chars(reader.bytes(std::size_t{count} * 2), true);
}

}  // namespace quillet
