// Builds BIFF8 (and BIFF5) records for tests and benchmarks: little-endian record data
// by chaining, and records with their four-byte headers. Also whole Excel 2.x-4.0
// worksheets (BIFF2-BIFF4), which are bare record streams.
#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/spreadsheet/biff8_records.hpp"

namespace quillet::testing_files {

// Little-endian record data.
struct Data {
  std::string bytes;
  Data& u8(std::uint8_t v) {
    bytes += static_cast<char>(v);
    return *this;
  }
  Data& u16(std::uint16_t v) { return u8(static_cast<std::uint8_t>(v & 0xFF)).u8(static_cast<std::uint8_t>(v >> 8)); }
  Data& u32(std::uint32_t v) {
    return u16(static_cast<std::uint16_t>(v & 0xFFFF)).u16(static_cast<std::uint16_t>(v >> 16));
  }
  Data& f64(double v) {
    const auto bits = std::bit_cast<std::uint64_t>(v);
    return u32(static_cast<std::uint32_t>(bits)).u32(static_cast<std::uint32_t>(bits >> 32));
  }
  Data& raw(std::string_view v) {
    bytes += v;
    return *this;
  }
  Data& wide(std::u16string_view text) {
    for (char16_t unit : text) u16(unit);
    return *this;
  }
  Data& cell(std::uint16_t row, std::uint16_t column, std::uint16_t xf = 0) { return u16(row).u16(column).u16(xf); }
  // A BIFF2 cell: its three attribute bytes hold the number format index.
  Data& cell2(std::uint16_t row, std::uint16_t column, std::uint8_t format = 0) {
    return u16(row).u16(column).u8(0).u8(format & 0x3F).u8(0);
  }
};

// One record: type, data length, data.
inline std::string biff_record(std::uint16_t type, std::string_view data) {
  return Data().u16(type).u16(static_cast<std::uint16_t>(data.size())).raw(data).bytes;
}
inline void record(std::string& stream, std::uint16_t type, const Data& data) {
  stream += biff_record(type, data.bytes);
}

// The BOF record data of a BIFF8 substream (biff8::GLOBALS, WORKSHEET, CHART).
inline Data bof(std::uint16_t substream) { return Data().u16(0x0600).u16(substream).raw(std::string(12, '\0')); }

// The same for Excel 5/95 (BIFF5), whose BOF is eight bytes long.
inline Data bof5(std::uint16_t substream) { return Data().u16(0x0500).u16(substream).raw(std::string(4, '\0')); }

// Excel 2.x-4.0: the BOF record id of BIFF `version` (2, 3 or 4); the
// record ids of BIFF3 and BIFF4 cells are 0x02xx where BIFF2's are 0x00xx.
inline std::uint16_t early_bof_id(int version) {
  return version == 2 ? std::uint16_t{0x0009} : version == 3 ? std::uint16_t{0x0209} : std::uint16_t{0x0409};
}
inline constexpr std::uint16_t EARLY_WORKSHEET = 0x0010;

// A whole BIFF2-BIFF4 file of document type `type`: BOF (version and type,
// and from BIFF3 on a build number), the records of `body`, end record.
inline std::string early_worksheet(int version, std::string_view body, std::uint16_t type = EARLY_WORKSHEET) {
  std::string stream;
  Data bof_data = Data().u16(static_cast<std::uint16_t>(version == 2 ? 2 : version << 8)).u16(type);
  if (version > 2) bof_data.u16(0);
  record(stream, early_bof_id(version), bof_data);
  stream += body;
  record(stream, biff8::END, Data());
  return stream;
}

}  // namespace quillet::testing_files
