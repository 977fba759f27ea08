/*
 * Splits a BIFF8 stream into records and turns the strings inside them into UTF-8. A caller steps
 * through the stream with next(), then may call continuations() to collect the CONTINUE records
 * that directly follow. Strings confined to one record are read through a ByteReader, while those
 * that may spill over go through ContinuedReader, which walks a list of segments as one run of
 * bytes. Failed string reads come back as nullopt, but a shared string table keeps what was read
 * before the damage.
 */
#include "app/spreadsheet/biff8_records.hpp"

#include <algorithm>

#include "app/text/utf8.hpp"

namespace quillet {
namespace {

// Reads across the boundaries of a record and its continuations.
class ContinuedReader {
 public:
  // Keeps a reference, so the vector and the bytes its views point at must outlive the reader.
  explicit ContinuedReader(const std::vector<std::string_view>& segments) : segments_(segments) {}

  bool ok() const { return ok_; }
  bool at_end() {
    settle();
    return segment_ >= segments_.size();
  }

  // Little-endian, and the bytes may lie in different segments: 0x34 then 0x12 gives 0x1234. Past
  // the end the missing bytes count as 0 and ok() turns false for good, so check it before
  // trusting the value.
  std::uint64_t number(std::size_t size) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i) value |= std::uint64_t{byte()} << (8 * i);
    return value;
  }

  // Unlike chars(), expects no flags byte at a crossing.
  void skip(std::uint64_t count) {
    while (count > 0 && ok_) {
      settle();
      if (segment_ >= segments_.size()) {
        ok_ = false;
        return;
      }
      const std::uint64_t here = std::min<std::uint64_t>(count, segments_[segment_].size() - offset_);
      offset_ += here;
      count -= here;
    }
  }

  // `count` characters; at each crossing into the next segment a flags
  // byte says whether the rest is wide.
  std::string chars(std::uint32_t count, bool wide) {
    std::vector<char16_t> units;
    // The cap bounds what a damaged count can reserve; the vector still grows as characters
    // arrive.
    units.reserve(std::min<std::uint32_t>(count, 65536));
    while (units.size() < count && ok_) {
      // The crossing has to be caught here, before byte() moves on by itself and the flags byte is
      // taken for a character. With 5 narrow characters, 3 of them in this segment, and a next
      // segment starting with 1, the last 2 are read as two bytes each.
      if (offset_ >= current().size()) {
        ++segment_;
        offset_ = 0;
        if (segment_ >= segments_.size()) {
          ok_ = false;
          break;
        }
        wide = (byte() & 1) != 0;
        continue;
      }
      units.push_back(static_cast<char16_t>(wide ? number(2) : byte()));
    }
    std::string out;
    // Converted only once complete, so a surrogate pair split between segments stays together.
    out += utf16_to_utf8(units);
    return out;
  }

 private:
  std::string_view current() const { return segment_ < segments_.size() ? segments_[segment_] : std::string_view(); }

  // Moves past exhausted segments.
  void settle() {
    while (segment_ < segments_.size() && offset_ >= segments_[segment_].size()) {
      ++segment_;
      offset_ = 0;
    }
  }

  std::uint8_t byte() {
    // Settles before the read, not after it: a fully read segment stays current, which is how
    // chars() notices the crossing.
    settle();
    if (segment_ >= segments_.size()) {
      ok_ = false;
      return 0;
    }
    return static_cast<std::uint8_t>(segments_[segment_][offset_++]);
  }

  const std::vector<std::string_view>& segments_;
  std::size_t segment_ = 0;
  std::size_t offset_ = 0;
  bool ok_ = true;
};

// XLUnicodeRichExtendedString: count, flags, optional run and extension
// sizes, the characters, then the runs and extension data (skipped).
std::optional<std::string> read_rich_string(ContinuedReader& reader) {
  const auto count = static_cast<std::uint32_t>(reader.number(2));
  const std::uint8_t flags = static_cast<std::uint8_t>(reader.number(1));
  // Both sizes stand before the characters though their data follows them, so they are kept for
  // the skips below. A run takes 4 bytes: 3 runs skip 12.
  const std::uint64_t runs = (flags & 0x08) != 0 ? reader.number(2) : 0;
  const std::uint64_t extension = (flags & 0x04) != 0 ? reader.number(4) : 0;
  if (!reader.ok()) return std::nullopt;
  std::string text = reader.chars(count, (flags & 0x01) != 0);
  reader.skip(runs * 4);
  reader.skip(extension);
  if (!reader.ok()) return std::nullopt;
  return text;
}

}  // namespace

std::optional<BiffRecord> BiffRecords::peek() const {
  // Nothing is returned both at the end and for a record that overruns the stream; next() tells
  // the two apart.
  if (offset_ + 4 > stream_.size()) return std::nullopt;
  ByteReader header(stream_.substr(offset_, 4));
  const std::uint16_t type = header.u16();
  const std::uint16_t length = header.u16();
  if (offset_ + 4 + length > stream_.size()) return std::nullopt;
  return BiffRecord{type, stream_.substr(offset_ + 4, length)};
}

std::optional<BiffRecord> BiffRecords::next() {
  auto record = peek();
  if (!record) {
    // Leftover bytes that form no whole record mean the stream was cut short.
    truncated_ = offset_ < stream_.size();
    offset_ = stream_.size();
    return std::nullopt;
  }
  offset_ += 4 + record->data.size();
  return record;
}

std::vector<std::string_view> BiffRecords::continuations() {
  std::vector<std::string_view> segments;
  // Peeking leaves the first record of another type in place for next().
  for (auto record = peek(); record && record->type == biff8::CONTINUE; record = peek()) {
    segments.push_back(record->data);
    offset_ += 4 + record->data.size();
  }
  return segments;
}

std::string decode_biff_chars(std::string_view raw, bool wide) {
  std::string out;
  if (!wide) {
    // Each narrow byte is a code point up to U+00FF; the cast keeps 0xE9 from turning negative
    // where char is signed.
    for (const char c : raw) append_utf8(out, static_cast<unsigned char>(c));
    return out;
  }
  std::vector<char16_t> units;
  // An odd last byte is dropped.
  ByteReader reader(raw);
  while (reader.remaining() >= 2) units.push_back(reader.u16());
  out += utf16_to_utf8(units);
  return out;
}

std::optional<std::string> read_short_biff_string(ByteReader& reader) {
  const std::uint8_t count = reader.u8();
  const bool wide = (reader.u8() & 1) != 0;
  // The count is in characters, so 5 wide ones take 10 bytes.
  const std::string_view raw = reader.bytes(wide ? count * std::size_t{2} : count);
  if (!reader.ok()) return std::nullopt;
  return decode_biff_chars(raw, wide);
}

std::optional<std::string> read_biff_string(ByteReader& reader) {
  const std::uint16_t count = reader.u16();
  const bool wide = (reader.u8() & 1) != 0;
  const std::string_view raw = reader.bytes(wide ? count * std::size_t{2} : count);
  if (!reader.ok()) return std::nullopt;
  return decode_biff_chars(raw, wide);
}

std::optional<std::string> read_continued_biff_string(const std::vector<std::string_view>& segments) {
  ContinuedReader reader(segments);
  const auto count = static_cast<std::uint32_t>(reader.number(2));
  const bool wide = (reader.number(1) & 1) != 0;
  std::string text = reader.chars(count, wide);
  if (!reader.ok()) return std::nullopt;
  return text;
}

core::Result<std::vector<std::string>> read_shared_strings(const std::vector<std::string_view>& segments) {
  ContinuedReader reader(segments);
  // Unused, but it must be read to reach the count of strings.
  reader.number(4);  // total references
  const std::uint64_t unique = reader.number(4);
  std::vector<std::string> strings;
  // The declared count is only an upper limit: the loop also ends with the data.
  for (std::uint64_t i = 0; i < unique && reader.ok() && !reader.at_end(); ++i) {
    auto text = read_rich_string(reader);
    // Stops instead of skipping the bad string, which would shift the index of every later one.
    if (!text) break;
    strings.push_back(std::move(*text));
  }
  if (!reader.ok() && strings.empty()) return core::make_error("damaged shared string table");
  // A table cut short keeps the strings read so far; cells past them stay empty.
  return strings;
}

}  // namespace quillet
