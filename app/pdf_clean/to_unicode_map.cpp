/*
 * Reads a ToUnicode CMap into tables once, then answers lookups from them. Parsing pulls tokens in
 * a single pass, storing single codes in a hash map and ranges unexpanded in a list. A closing
 * step then cuts the ranges into disjoint segments that refer to the list by index, so the list
 * must not change afterwards. Lookups try single codes first and segments second, and work out a
 * range's text only when asked.
 */
#include "app/pdf_clean/to_unicode_map.hpp"

#include "app/pdf_clean/qpdf.hpp"

#include <algorithm>
#include <memory>

#include "app/pdf_clean/glyph_names.hpp"
#include "app/text/utf8.hpp"

namespace quillet::pdf {
namespace {

using Token = QPDFTokenizer::Token;

// The length is kept beside the value because <41> and <0041> have the same value but are
// different codes.
struct Code {
  std::uint8_t length;
  std::uint32_t value;
};

// Reads the bytes high byte first, so <0041> gives length 2 and value 0x41. Other tokens, section
// end words among them, give nothing, so the parser may pass in whatever it read.
std::optional<Code> code_of(const Token& token) {
  if (token.getType() != QPDFTokenizer::tt_string) return std::nullopt;
  const std::string& bytes = token.getValue();
  if (bytes.empty() || bytes.size() > 4) return std::nullopt;
  std::uint32_t value = 0;
  for (const char c : bytes) value = (value << 8) | static_cast<std::uint8_t>(c);
  return Code{static_cast<std::uint8_t>(bytes.size()), value};
}

// A destination: UTF-16BE bytes, or a glyph name (seen in the wild).
std::optional<std::u16string> destination_of(const Token& token) {
  std::string bytes;
  if (token.getType() == QPDFTokenizer::tt_string) {
    bytes = token.getValue();
    // One byte cannot be UTF-16; read it as the code point it spells.
    if (bytes.size() == 1) bytes.insert(bytes.begin(), '\0');
  } else if (token.getType() == QPDFTokenizer::tt_name) {
    // The token's value still has the name's leading slash, which substr drops.
    const std::string text = glyph_name_text(std::string_view(token.getValue()).substr(1));
    std::u16string units;
    // Re-encode through code points; glyph text is valid UTF-8 by construction.
    for (std::size_t i = 0; i < text.size();) {
      const auto lead = static_cast<std::uint8_t>(text[i]);
      const std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      // The mask keeps the lead byte's payload bits: for n = 3 it is 0x0F, so E2 leaves 0x02.
      char32_t cp = n == 1 ? char32_t{lead} : char32_t{lead} & (char32_t{0x7F} >> n);
      for (std::size_t k = 1; k < n && i + k < text.size(); ++k) {
        cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
      }
      i += n;
      if (cp >= 0x10000) {
        // U+1F600 less 0x10000 is 0xF600: its top ten bits give D83D and its low ten DE00.
        units += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
        units += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
      } else {
        units += static_cast<char16_t>(cp);
      }
    }
    return units;
  } else {
    return std::nullopt;
  }
  std::u16string units;
  // An odd last byte is dropped. An empty string still yields a value, so its code counts as
  // mapped, to no text.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    units += static_cast<char16_t>((static_cast<std::uint8_t>(bytes[i]) << 8) |
                                   static_cast<std::uint8_t>(bytes[i + 1]));
  }
  return units;
}

std::string to_utf8(const std::u16string& units) {
  std::string bytes;
  bytes.reserve(units.size() * 2);
  for (const char16_t u : units) {
    bytes += static_cast<char>(u >> 8);
    bytes += static_cast<char>(u & 0xFF);
  }
  return utf16be_to_utf8(bytes);
}

// The incrementing form: a single character counts up as a code point
// (so a range may run through supplementary characters); longer text bumps
// its last unit.
std::u16string offset_destination(const std::u16string& base, std::uint32_t offset) {
  if (base.empty() || offset == 0) return base;
  const bool pair = base.size() == 2 && base[0] >= 0xD800 && base[0] <= 0xDBFF &&
                    base[1] >= 0xDC00 && base[1] <= 0xDFFF;
  if (base.size() == 1 || pair) {
    // Undoes the surrogate split: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
    const std::uint64_t cp = pair ? 0x10000u + ((base[0] - 0xD800u) << 10) + (base[1] - 0xDC00u)
                                  : base[0];
    // The sum is 64 bits wide because an offset can come close to 2^32 and would wrap in 32 bits,
    // slipping under the limit below.
    const std::uint64_t next = cp + offset;
    if (next > 0x10FFFF) return u"\uFFFD";
    if (next >= 0x10000) {
      return {static_cast<char16_t>(0xD800 + ((next - 0x10000) >> 10)),
              static_cast<char16_t>(0xDC00 + ((next - 0x10000) & 0x3FF))};
    }
    return {static_cast<char16_t>(next)};
  }
  std::u16string text = base;
  // Only the last unit moves, with no carry into the one before: "fi" at offset 1 becomes "fj".
  text.back() = static_cast<char16_t>(text.back() + offset);
  return text;
}

// Feeds the parser tokens from its own copy of the CMap.
class Reader {
 public:
  explicit Reader(std::string_view bytes)
      : input_(std::make_shared<BufferInputSource>("ToUnicode CMap", std::string(bytes))) {
    tokenizer_.allowEOF();
  }

  // The next token; end of input (or a tokenizer that stops advancing)
  // reads as end of file.
  Token next() {
    const qpdf_offset_t before = input_->tell();
    Token token = tokenizer_.readToken(input_, "ToUnicode CMap", true);
    // The parser's loops rely on reaching the end of input, so a token that consumed nothing must
    // count as the end or they could spin forever.
    if (token.getType() != QPDFTokenizer::tt_eof && input_->tell() <= before) {
      return Token(QPDFTokenizer::tt_eof, "");
    }
    return token;
  }

 private:
  std::shared_ptr<InputSource> input_;
  QPDFTokenizer tokenizer_;
};

bool is_end(const Token& token) { return token.getType() == QPDFTokenizer::tt_eof; }

}  // namespace

ToUnicodeMap ToUnicodeMap::parse(std::string_view cmap) {
  ToUnicodeMap map;
  Reader reader(cmap);
  try {
    for (Token token = reader.next(); !is_end(token); token = reader.next()) {
      if (token.isWord("begincodespacerange")) {
        for (Token low = reader.next(); !is_end(low) && !low.isWord("endcodespacerange");
             low = reader.next()) {
          const Token high = reader.next();
          const auto a = code_of(low);
          const auto b = code_of(high);
          // Both ends must have the same length, as in <00> <FF>, which records 1. Repeated
          // lengths are kept.
          if (a && b && a->length == b->length) map.codespace_lengths_.push_back(a->length);
          // With an odd number of tokens the end word lands in the second place. Without this
          // check the loop would run on and take what follows the section for entries.
          if (high.isWord("endcodespacerange") || is_end(high)) break;
        }
      } else if (token.isWord("beginbfchar")) {
        for (Token source = reader.next(); !is_end(source) && !source.isWord("endbfchar");
             source = reader.next()) {
          const Token target = reader.next();
          const auto code = code_of(source);
          const auto text = destination_of(target);
          if (code && text) {
            // A code defined twice keeps its last text.
            map.chars_[key(code->length, code->value)] = *text;
            map.used_lengths_ |= static_cast<std::uint8_t>(1u << (code->length - 1));
          }
          if (target.isWord("endbfchar") || is_end(target)) break;
        }
      } else if (token.isWord("beginbfrange")) {
        for (Token low = reader.next(); !is_end(low) && !low.isWord("endbfrange");
             low = reader.next()) {
          const Token high = reader.next();
          if (high.isWord("endbfrange") || is_end(high)) break;
          Range range{};
          Token target = reader.next();
          if (target.getType() == QPDFTokenizer::tt_array_open) {
            for (target = reader.next();
                 !is_end(target) && target.getType() != QPDFTokenizer::tt_array_close &&
                 !target.isWord("endbfrange");
                 target = reader.next()) {
              // An unreadable entry is stored as empty text to hold its place, since an entry's
              // index is its code's distance from low.
              range.array.push_back(destination_of(target).value_or(std::u16string()));
            }
            // An array still open at the end word loses its range and ends the section.
            if (target.isWord("endbfrange")) break;
          } else if (auto text = destination_of(target)) {
            range.base = std::move(*text);
          } else {
            if (target.isWord("endbfrange") || is_end(target)) break;
            continue;
          }
          const auto a = code_of(low);
          const auto b = code_of(high);
          // Skips just this entry. Later code counts on low <= high, both for cutting segments and
          // for subtracting low from a code.
          if (!a || !b || a->length != b->length || a->value > b->value) continue;
          range.length = a->length;
          range.low = a->value;
          range.high = b->value;
          map.used_lengths_ |= static_cast<std::uint8_t>(1u << (range.length - 1));
          map.ranges_.push_back(std::move(range));
        }
      }
    }
  } catch (const std::exception&) {
    // A tokenizer failure ends the map where it stands.
  }
  // Runs after a tokenizer failure too: without it the ranges read so far would have no segments
  // and never be found.
  map.finish();
  return map;
}

// Each range cuts the segments at its two edges, erases what lies between and adds its own. If
// range 0 covers 10 to 50 and range 1 covers 20 to 30, the result is 10-19 for range 0, 20-30 for
// range 1 and 31-50 for range 0.
void ToUnicodeMap::finish() {
  // Paint the ranges in order of definition; a later range overrides what
  // it overlaps.
  auto split_at = [&](std::uint8_t length, std::uint32_t code) {
    auto it = segments_.upper_bound(key(length, code));
    if (it == segments_.begin()) return;
    --it;
    const std::uint64_t start = it->first;
    // Nothing to cut when the segment belongs to another code length, already starts at this code,
    // or ends before it. Past this point start is below code, so code - 1 can't wrap.
    if (start >> 32 != length || start == key(length, code) || it->second.last < code) return;
    const Segment tail{it->second.last, it->second.range};
    it->second.last = code - 1;
    segments_.emplace(key(length, code), tail);
  };
  for (std::size_t i = 0; i < ranges_.size(); ++i) {
    const Range& r = ranges_[i];
    split_at(r.length, r.low);
    // For the highest code, high + 1 would wrap to 0, and no segment can reach beyond it anyway.
    if (r.high != UINT32_MAX) split_at(r.length, r.high + 1);
    segments_.erase(segments_.lower_bound(key(r.length, r.low)),
                    segments_.upper_bound(key(r.length, r.high)));
    segments_.emplace(key(r.length, r.low), Segment{r.high, i});
  }
}

std::optional<std::string> ToUnicodeMap::lookup_exact(std::uint8_t length,
                                                       std::uint32_t value) const {
  if (const auto found = chars_.find(key(length, value)); found != chars_.end()) {
    return to_utf8(found->second);
  }
  auto it = segments_.upper_bound(key(length, value));
  if (it == segments_.begin()) return std::nullopt;
  --it;
  // The nearest segment at or below the key may belong to a shorter code length or end before the
  // value.
  if (it->first >> 32 != length || it->second.last < value) return std::nullopt;
  const Range& range = ranges_[it->second.range];
  // Counts from the range's own low, not from the segment's start: in a segment 31-50 cut from
  // range 10-50, code 35 has offset 25.
  const std::uint32_t offset = value - range.low;
  if (range.array.empty()) return to_utf8(offset_destination(range.base, offset));
  // An array shorter than its range leaves the remaining codes unmapped.
  if (offset >= range.array.size()) return std::nullopt;
  return to_utf8(range.array[offset]);
}

std::optional<std::string> ToUnicodeMap::lookup(std::string_view code) const {
  if (code.empty() || code.size() > 4) return std::nullopt;
  std::uint32_t value = 0;
  for (const char c : code) value = (value << 8) | static_cast<std::uint8_t>(c);
  const auto length = static_cast<std::uint8_t>(code.size());
  // When the map has codes of this length the answer is final, even if it is nothing. Matching by
  // value is only for lengths it lacks: <0041> finds <41> in a map of one-byte codes.
  if (used_lengths_ & (1u << (length - 1))) return lookup_exact(length, value);
  for (std::uint8_t other = 1; other <= 4; ++other) {
    if (!(used_lengths_ & (1u << (other - 1)))) continue;
    // Skips lengths too short for the value, so 0x0141 is not tried as one byte. The test on 4
    // avoids a shift by 32 bits, which is undefined for this type.
    if (other < 4 && value >> (8 * other) != 0) continue;
    if (auto text = lookup_exact(other, value)) return text;
  }
  return std::nullopt;
}

}  // namespace quillet::pdf
