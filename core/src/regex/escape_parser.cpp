#include "regex/escape_parser.hpp"

#include <optional>
#include <string>

namespace quillet::core::regex {
namespace {

std::optional<unsigned> hex_value(char c) {
  if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<unsigned>(c - 'A' + 10);
  return std::nullopt;
}

// Reads exactly `digits` hex digits.
std::optional<char32_t> read_hex(PatternReader& reader, int digits) {
  char32_t value = 0;
  for (int i = 0; i < digits; ++i) {
    // A failure part-way leaves the digits before it consumed; the callers turn that into an
    // error, so nothing is put back.
    const std::optional<unsigned> digit = hex_value(reader.peek());
    if (!digit) return std::nullopt;
    value = value * 16 + *digit;
    reader.skip(1);
  }
  return value;
}

bool is_surrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

bool code_point(Escape& out, char32_t c) {
  out.kind = Escape::Kind::CODE_POINT;
  out.code_point = c;
  return true;
}

bool set(Escape& out, SharedSet s, bool negated) {
  out.kind = Escape::Kind::SET;
  out.set = std::move(s);
  out.negated = negated;
  return true;
}

// \xHH or \x{H...}; the reader is past the 'x'.
bool parse_x(PatternReader& reader, std::size_t start, Escape& out) {
  if (!reader.consume('{')) {
    const std::optional<char32_t> value = read_hex(reader, 2);
    if (!value) return reader.fail_at(start, "bad \\x escape: needs two hex digits or \\x{...}");
    // Two digits give at most 0xFF, so neither the upper limit nor surrogates need checking. The
    // value is a code point, not a byte: \xE9 is U+00E9.
    return code_point(out, *value);
  }
  char32_t value = 0;
  int digits = 0;
  while (const std::optional<unsigned> digit = hex_value(reader.peek())) {
    value = value * 16 + *digit;
    ++digits;
    reader.skip(1);
    // Checked after each digit, so `value` is within the limit before the next multiplication and
    // cannot wrap, however many digits follow. Leading zeros are accepted in any number.
    if (value > MAX_CODE_POINT) return reader.fail_at(start, "\\x{...} escape beyond U+10FFFF");
  }
  if (digits == 0 || !reader.consume('}')) return reader.fail_at(start, "bad \\x{...} escape");
  if (is_surrogate(value)) return reader.fail_at(start, "\\x{...} escape names a surrogate");
  return code_point(out, value);
}

// \uHHHH; a UTF-16 surrogate pair written as two escapes is one code point.
bool parse_u(PatternReader& reader, std::size_t start, Escape& out) {
  const std::optional<char32_t> high = read_hex(reader, 4);
  if (!high) return reader.fail_at(start, "bad \\u escape: needs four hex digits");
  if (!is_surrogate(*high)) return code_point(out, *high);
  // Only a high surrogate can open a pair; a low one in front goes straight to the error below.
  if (*high <= 0xDBFF && reader.consume("\\u")) {
    const std::optional<char32_t> low = read_hex(reader, 4);
    if (low && *low >= 0xDC00 && *low <= 0xDFFF) {
      return code_point(out, 0x10000 + ((*high - 0xD800) << 10) + (*low - 0xDC00));
    }
  }
  return reader.fail_at(start, "\\u escape names a lone surrogate");
}

// \pL, \p{Name}, \p{^Name}, \PL ...; the reader is past the 'p' or 'P'.
bool parse_property(PatternReader& reader, std::size_t start, bool negated, Escape& out) {
  std::string name;
  if (reader.consume('{')) {
    // The caret flips the flag instead of setting it, so \P{^L} means the same as \p{L}.
    if (reader.consume('^')) negated = !negated;
    while (!reader.at_end() && reader.peek() != '}') {
      name += reader.peek();
      reader.skip(1);
    }
    if (!reader.consume('}')) return reader.fail_at(start, "missing } after \\p{");
  } else {
    const char letter = reader.peek();
    if (!((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z'))) {
      return reader.fail_at(start, "bad \\p escape");
    }
    name = letter;
    reader.skip(1);
  }
  Result<SharedSet> resolved = property_set(name);
  if (!resolved) return reader.fail_at(start, resolved.error());
  return set(out, std::move(resolved.value()), negated);
}

bool is_ascii_alnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

bool parse_escape(PatternReader& reader, bool in_class, Escape& out) {
  const std::size_t start = reader.offset();
  reader.skip(1);
  if (reader.at_end()) return reader.fail_at(start, "trailing backslash");
  const char c = reader.peek();
  // peek() gives a single byte, so a multi-byte character has to be read whole here, before the
  // one-byte skip below.
  if (static_cast<unsigned char>(c) >= 0x80) {
    // Escaped non-ASCII punctuation is itself, as in Perl; letters and digits
    // are reserved for escapes of their own.
    const char32_t escaped = reader.next_code_point();
    if (is_word_code_point(escaped)) return reader.fail_at(start, "unknown escape");
    return code_point(out, escaped);
  }
  reader.skip(1);
  // Punctuation, spaces and control characters stand for themselves; from here on `c` is an ASCII
  // letter or digit.
  if (!is_ascii_alnum(c)) return code_point(out, static_cast<char32_t>(c));
  const std::string shown = std::string("\\") + c;
  switch (c) {
    case 't': return code_point(out, '\t');
    case 'n': return code_point(out, '\n');
    case 'r': return code_point(out, '\r');
    case 'f': return code_point(out, '\f');
    case 'v': return code_point(out, '\v');
    case 'a': return code_point(out, '\a');
    case 'e': return code_point(out, 0x1B);
    case 'x': return parse_x(reader, start, out);
    case 'u': return parse_u(reader, start, out);
    case 'd': case 'D': return set(out, digit_set(), c == 'D');
    case 's': case 'S': return set(out, space_set(), c == 'S');
    case 'w': case 'W': return set(out, word_set(), c == 'W');
    case 'p': case 'P': return parse_property(reader, start, c == 'P', out);
    case 'b':
      if (in_class) return code_point(out, '\b');
      out.kind = Escape::Kind::ASSERTION;
      out.assertion = NodeKind::WORD_BOUNDARY;
      return true;
    // These test a position and consume nothing, so they cannot be members of a class.
    case 'B': case 'A': case 'z':
      if (in_class) return reader.fail_at(start, shown + " is not allowed in a class");
      out.kind = Escape::Kind::ASSERTION;
      out.assertion = c == 'B' ? NodeKind::NOT_WORD_BOUNDARY
                      : c == 'A' ? NodeKind::TEXT_START
                                 : NodeKind::TEXT_END;
      return true;
    case 'k': case 'g':
    case '1': case '2': case '3': case '4': case '5': case '6': case '7': case '8': case '9':
      return reader.fail_at(start, "back-references are not supported: " + shown);
    case '0':
      return reader.fail_at(start, "octal escapes are not supported: write \\x00");
    default:
      return reader.fail_at(start, "unknown escape " + shown);
  }
}

}  // namespace quillet::core::regex
