// Secrets written in base64: a JSON Web Token encoded once more, the
// user:password of a registry login, the values of a Kubernetes Secret.
#include <cstdint>
#include <optional>
#include <string>

#include "validators.hpp"

namespace quillet::core {
namespace {

// Takes the standard and the URL-safe alphabet, even mixed in one value. Anything else gives -1,
// including "=", so padding has to be stripped first.
int base64_value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+' || c == '-') return 62;
  if (c == '/' || c == '_') return 63;
  return -1;
}

bool printable(std::string_view bytes) {
  for (char c : bytes) {
    // Where char is signed, bytes from 0x80 up would be negative and count as control characters;
    // the cast lets UTF-8 text through.
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && c != '\n' && c != '\r' && c != '\t') || byte == 0x7F) return false;
  }
  return true;
}

// A tab counts as one column, like a space. A line of blanks only returns its full size, which
// callers can use to recognise it.
std::size_t indentation(std::string_view line) {
  std::size_t n = 0;
  while (n < line.size() && (line[n] == ' ' || line[n] == '\t')) ++n;
  return n;
}

// The line that holds `pos`, without its newline.
std::string_view line_at(std::string_view text, std::size_t pos, std::size_t& line_start) {
  // The search starts before pos, so a pos that sits on a newline yields the line which that
  // newline ends.
  line_start = pos == 0 ? 0 : text.rfind('\n', pos - 1);
  line_start = line_start == std::string_view::npos ? 0 : (pos == 0 ? 0 : line_start + 1);
  std::size_t line_end = text.find('\n', pos);
  if (line_end == std::string_view::npos) line_end = text.size();
  return text.substr(line_start, line_end - line_start);
}

// Whether the YAML document around `pos` (between "---" lines) says
// "kind: Secret".
bool in_secret_manifest(std::string_view text, std::size_t pos) {
  std::size_t from = text.rfind("\n---", pos);
  from = from == std::string_view::npos ? 0 : from + 1;
  std::size_t to = text.find("\n---", pos);
  if (to == std::string_view::npos) to = text.size();
  const std::string_view document = text.substr(from, to - from);
  for (std::size_t at = document.find("kind:"); at != std::string_view::npos; at = document.find("kind:", at + 5)) {
    // Only a key in the first column counts; an indented "kind:" belongs to a nested object.
    if (at > 0 && document[at - 1] != '\n') continue;
    std::size_t v = at + 5;
    while (v < document.size() && (document[v] == ' ' || document[v] == '\t')) ++v;
    // The character after the word is checked so that "SecretList" does not pass.
    if (document.substr(v, 6) == "Secret" && (v + 6 == document.size() || document[v + 6] == '\n' ||
                                              document[v + 6] == '\r' || document[v + 6] == ' ')) {
      return true;
    }
  }
  return false;
}

}  // namespace

// Padding is optional. "TWE=" loses its "=", and the remaining three characters carry 18 bits: two
// bytes, "Ma", and two spare bits that are dropped unchecked.
std::optional<std::string> decode_base64(std::string_view encoded) {
  while (!encoded.empty() && encoded.back() == '=') encoded.remove_suffix(1);
  // A single leftover character holds 6 bits, too few for a byte.
  if (encoded.size() % 4 == 1) return std::nullopt;
  std::string out;
  out.reserve(encoded.size() * 3 / 4);
  std::uint32_t bits = 0;
  int count = 0;
  for (char c : encoded) {
    const int v = base64_value(c);
    if (v < 0) return std::nullopt;
    // Old bits run off the top harmlessly, since only the lowest count bits are still unread.
    bits = (bits << 6) | static_cast<std::uint32_t>(v);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  return out;
}

bool check_base64_jwt(std::string_view text, std::size_t start, std::size_t end) {
  const auto decoded = decode_base64(span_text(text, start, end));
  // A JSON header that opens with a brace and a quote starts with "eyJ" in base64, which makes
  // this a cheap first test.
  if (!decoded || decoded->compare(0, 3, "eyJ") != 0) return false;
  const std::size_t first_dot = decoded->find('.');
  if (first_dot == std::string::npos || decoded->find('.', first_dot + 1) == std::string::npos) return false;
  return printable(*decoded) && jwt_header_is_json(*decoded);
}

bool check_secret_manifest_value(std::string_view text, std::size_t start, std::size_t end) {
  const auto decoded = decode_base64(span_text(text, start, end));
  if (!decoded || decoded->empty()) return false;
  // The lines above with less indentation: the first must be "data:" or
  // "stringData:"; a few hundred lines up at most.
  std::size_t line_start = 0;
  const std::size_t own_indent = indentation(line_at(text, start, line_start));
  // From here pos is the start of the last line looked at, so pos - 1 is the newline ending the
  // line above.
  std::size_t pos = line_start;
  for (int lines = 0; pos > 0 && lines < 400; ++lines) {
    std::size_t above_start = 0;
    const std::string_view above = line_at(text, pos - 1, above_start);
    pos = above_start;
    const std::size_t indent = indentation(above);
    // Skips blank lines, siblings and deeper lines. For a value indented by 2, other entries at 2
    // are passed over and the first line at 0 or 1 decides.
    if (indent == above.size() || indent >= own_indent) continue;
    std::string_view key = above.substr(indent);
    while (!key.empty() && (key.back() == ' ' || key.back() == '\r')) key.remove_suffix(1);
    if (key != "data:" && key != "stringData:" && key != "binaryData:") return false;
    return in_secret_manifest(text, start);
  }
  return false;
}

}  // namespace quillet::core
