// The record layer of BIFF8, the binary format inside a legacy XLS
// workbook stream: records, and the strings they carry, including strings
// that continue across CONTINUE records.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/text/byte_reader.hpp"
#include "quillet/core/result.hpp"

namespace quillet {

namespace biff8 {
inline constexpr std::uint16_t BOF = 0x0809;
inline constexpr std::uint16_t END = 0x000A;  // EOF
inline constexpr std::uint16_t CONTINUE = 0x003C;
inline constexpr std::uint16_t FILEPASS = 0x002F;
inline constexpr std::uint16_t DATEMODE = 0x0022;
inline constexpr std::uint16_t BOUNDSHEET = 0x0085;
inline constexpr std::uint16_t SST = 0x00FC;
inline constexpr std::uint16_t FORMAT = 0x041E;
inline constexpr std::uint16_t XF = 0x00E0;
inline constexpr std::uint16_t LABELSST = 0x00FD;
inline constexpr std::uint16_t LABEL = 0x0204;
inline constexpr std::uint16_t RSTRING = 0x00D6;
inline constexpr std::uint16_t RK = 0x027E;
inline constexpr std::uint16_t MULRK = 0x00BD;
inline constexpr std::uint16_t NUMBER = 0x0203;
inline constexpr std::uint16_t BOOLERR = 0x0205;
inline constexpr std::uint16_t FORMULA = 0x0006;
inline constexpr std::uint16_t STRING = 0x0207;
inline constexpr std::uint16_t BLANK = 0x0201;
inline constexpr std::uint16_t DIMENSIONS = 0x0200;
inline constexpr std::uint16_t SHRFMLA = 0x04BC;
inline constexpr std::uint16_t ARRAY = 0x0221;
inline constexpr std::uint16_t TABLE = 0x0236;

// The substream a BOF record opens.
inline constexpr std::uint16_t GLOBALS = 0x0005;
inline constexpr std::uint16_t WORKSHEET = 0x0010;
inline constexpr std::uint16_t CHART = 0x0020;
}  // namespace biff8

struct BiffRecord {
  std::uint16_t type = 0;
  std::string_view data;
};

// The records of a stream from an offset on. A record whose declared
// length runs past the end of the stream ends the walk as truncated.
class BiffRecords {
 public:
  BiffRecords(std::string_view stream, std::size_t offset) : stream_(stream), offset_(offset) {}

  std::optional<BiffRecord> next();
  // The next record, not consumed.
  std::optional<BiffRecord> peek() const;
  // The data of the CONTINUE records that directly follow, consumed.
  std::vector<std::string_view> continuations();
  bool truncated() const { return truncated_; }

 private:
  std::string_view stream_;
  std::size_t offset_;
  bool truncated_ = false;
};

// Characters stored as UTF-16LE (`wide`) or as one byte each (Latin-1).
std::string decode_biff_chars(std::string_view raw, bool wide);

// ShortXLUnicodeString (8-bit count) and XLUnicodeString (16-bit count).
std::optional<std::string> read_short_biff_string(ByteReader& reader);
std::optional<std::string> read_biff_string(ByteReader& reader);

// A string in a record and its CONTINUE records: when the characters cross
// into the next record, that record starts with a new flags byte.
std::optional<std::string> read_continued_biff_string(const std::vector<std::string_view>& segments);

// The shared string table (SST and its CONTINUE records).
core::Result<std::vector<std::string>> read_shared_strings(const std::vector<std::string_view>& segments);

}  // namespace quillet
