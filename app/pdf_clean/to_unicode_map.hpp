// ToUnicode CMaps: the text of a font's character codes.
//
// Built from untrusted bytes, so the parser never expands a range into
// entries: memory stays proportional to the CMap's size whatever ranges it
// declares, and malformed sections are skipped token by token.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quillet::pdf {

class ToUnicodeMap {
 public:
  // Reads codespace ranges, bfchar and bfrange sections (both the
  // incrementing and the array form). Never fails; what it cannot read is
  // left out.
  static ToUnicodeMap parse(std::string_view cmap);

  // The UTF-8 text of one character code, or nothing when unmapped.
  // Codes of 1 to 4 bytes; a code whose length the CMap never uses is
  // matched by value, which rescues maps written with the wrong width.
  std::optional<std::string> lookup(std::string_view code) const;

  bool empty() const { return chars_.empty() && ranges_.empty(); }

  // Code lengths in bytes declared by codespacerange, in order of appearance.
  const std::vector<std::uint8_t>& codespace_lengths() const { return codespace_lengths_; }

 private:
  struct Range {
    std::uint8_t length;
    std::uint32_t low;
    std::uint32_t high;
    std::u16string base;                // incrementing form: the first code's UTF-16
    std::vector<std::u16string> array;  // array form: one entry per code from low
  };

  static std::uint64_t key(std::uint8_t length, std::uint32_t value) {
    return (static_cast<std::uint64_t>(length) << 32) | value;
  }
  std::optional<std::string> lookup_exact(std::uint8_t length, std::uint32_t value) const;
  void finish();

  std::unordered_map<std::uint64_t, std::u16string> chars_;
  struct Segment {
    std::uint32_t last;
    std::size_t range;
  };
  std::vector<Range> ranges_;
  // Disjoint code intervals keyed by key(length, first code), each naming the
  // range that covers it: overlaps resolved once, so a lookup is one search.
  std::map<std::uint64_t, Segment> segments_;
  std::vector<std::uint8_t> codespace_lengths_;
  std::uint8_t used_lengths_ = 0;          // bit n-1 set when some entry has n-byte codes
};

}  // namespace quillet::pdf
