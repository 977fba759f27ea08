/*
 * Checks and repairs UTF-8 and produces it from code points and UTF-16. is_valid_utf8 and
 * to_utf8_lossy walk the bytes with the same sequence_length, so they agree on what is well
 * formed. The UTF-16 functions end in append_utf8, which puts U+FFFD in place of anything that is
 * not a scalar value.
 */
#include "app/text/utf8.hpp"

#include <cstddef>
#include <vector>

namespace quillet {
namespace {

constexpr std::string_view REPLACEMENT = "\xEF\xBF\xBD";

// Length of the well-formed sequence at `at`, or the length of the maximal
// ill-formed prefix as a negative number (at least -1).
int sequence_length(std::string_view bytes, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return 1;
  int need = 0;
  unsigned char low = 0x80, high = 0xBF;  // bounds of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 2;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 3;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    // A stray continuation byte, or a lead that no well-formed sequence has: C0, C1 and F5 to FF.
    return -1;
  }
  for (int i = 1; i <= need; ++i) {
    const std::size_t offset = at + static_cast<std::size_t>(i);
    // The input ends inside the sequence; the i bytes so far form one ill-formed prefix. E2 82 at
    // the end gives -2, hence a single replacement.
    if (offset >= bytes.size()) return -i;
    const unsigned char next = byte(offset);
    // Only the second byte has narrowed bounds. ED A0 80, an encoded surrogate, fails there with
    // -1, and its other two bytes are then judged on their own, making three replacements.
    const bool fits = i == 1 ? (next >= low && next <= high) : (next >= 0x80 && next <= 0xBF);
    if (!fits) return -i;
  }
  return need + 1;
}

}  // namespace

bool is_valid_utf8(std::string_view bytes) {
  for (std::size_t at = 0; at < bytes.size();) {
    const int length = sequence_length(bytes, at);
    if (length < 0) return false;
    at += static_cast<std::size_t>(length);
  }
  return true;
}

std::string to_utf8_lossy(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t at = 0; at < bytes.size();) {
    const int length = sequence_length(bytes, at);
    if (length > 0) {
      out.append(bytes.substr(at, static_cast<std::size_t>(length)));
      at += static_cast<std::size_t>(length);
    } else {
      out.append(REPLACEMENT);
      // The byte that did not fit is not skipped: E2 82 41 becomes U+FFFD and "A". The length is
      // never zero, so the loop always advances.
      at += static_cast<std::size_t>(-length);
    }
  }
  return out;
}

void append_utf8(std::string& out, char32_t code_point) {
  if (code_point > 0x10FFFF || (code_point >= 0xD800 && code_point <= 0xDFFF)) {
    out.append(REPLACEMENT);
  } else if (code_point < 0x80) {
    out += static_cast<char>(code_point);
  } else if (code_point < 0x800) {
    out += static_cast<char>(0xC0 | (code_point >> 6));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    // The lead byte takes the top four bits and each following byte six: U+20AC becomes E2 82 AC.
    out += static_cast<char>(0xE0 | (code_point >> 12));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code_point >> 18));
    out += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  }
}

std::string utf16_to_utf8(std::span<const char16_t> units) {
  std::string out;
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char32_t unit = units[i];
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
        units[i + 1] <= 0xDFFF) {
      // Each half carries ten bits above 0x10000: D83D DE00 is 0x10000 + 0xF400 + 0x200, or
      // U+1F600.
      append_utf8(out, 0x10000 + ((unit - 0xD800) << 10) + (char32_t{units[i + 1]} - 0xDC00));
      ++i;
    } else {
      // A lone surrogate also comes here, and append_utf8 replaces it.
      append_utf8(out, unit);
    }
  }
  return out;
}

std::string utf16be_to_utf8(std::string_view bytes) {
  std::vector<char16_t> units(bytes.size() / 2);
  for (std::size_t i = 0; i < units.size(); ++i) {
    // Built byte by byte, high byte first, so the result does not depend on the host's byte order.
    units[i] = static_cast<char16_t>((static_cast<unsigned char>(bytes[2 * i]) << 8) |
                                     static_cast<unsigned char>(bytes[2 * i + 1]));
  }
  return utf16_to_utf8(units);
}

}  // namespace quillet
