#include "validators.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "ascii_chars.hpp"

namespace quillet::core {
namespace {

using namespace ascii;

constexpr std::string_view BASE62 = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

std::uint32_t crc32(std::string_view data) {
  static const std::array<std::uint32_t, 256> TABLE = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[i] = c;
    }
    return table;
  }();
  std::uint32_t c = 0xFFFFFFFFu;
  for (const char ch : data) c = TABLE[(c ^ static_cast<unsigned char>(ch)) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// Counts the letters that stand in runs reading like words: a lower-case
// run of three or more, with its leading capital ("Encryption", "usr"), or a
// run of three capitals or more ("JSON", "HTTP" in "HTTPServer").
std::size_t letters_in_words(std::string_view v) {
  std::size_t count = 0;
  std::size_t i = 0;
  const std::size_t n = v.size();
  while (i < n) {
    if (is_upper(v[i])) {
      std::size_t j = i;
      while (j < n && is_upper(v[j])) ++j;
      if (j < n && is_lower(v[j])) {
        if (j - 1 - i >= 3) count += j - 1 - i;
        std::size_t k = j;
        while (k < n && is_lower(v[k])) ++k;
        if (k - (j - 1) >= 3) count += k - (j - 1);
        i = k;
      } else {
        if (j - i >= 3) count += j - i;
        i = j;
      }
    } else if (is_lower(v[i])) {
      std::size_t k = i;
      while (k < n && is_lower(v[k])) ++k;
      if (k - i >= 3) count += k - i;
      i = k;
    } else {
      ++i;
    }
  }
  return count;
}

bool all_hex(std::string_view value) {
  return std::all_of(value.begin(), value.end(), is_hex);
}

}  // namespace

std::string base62_crc32(std::string_view data) {
  std::uint32_t value = crc32(data);
  std::string out(6, '0');
  for (std::size_t i = 6; i-- > 0 && value > 0;) {
    out[i] = BASE62[value % 62];
    value /= 62;
  }
  return out;
}

bool token_crc32_valid(std::string_view token) {
  const std::size_t underscore = token.rfind('_');
  if (underscore == std::string_view::npos) return false;
  const std::string_view body = token.substr(underscore + 1);
  if (body.size() != 36) return false;
  return base62_crc32(body.substr(0, 30)) == body.substr(30);
}

bool jwt_header_is_json(std::string_view token) {
  const std::size_t dot = token.find('.');
  const std::string_view header = token.substr(0, dot);
  std::string decoded;
  std::uint32_t bits = 0;
  int count = 0;
  for (char c : header) {
    int v;
    if (is_upper(c)) v = c - 'A';
    else if (is_lower(c)) v = c - 'a' + 26;
    else if (is_digit(c)) v = c - '0' + 52;
    else if (c == '-' || c == '+') v = 62;
    else if (c == '_' || c == '/') v = 63;
    else return false;
    bits = (bits << 6) | static_cast<std::uint32_t>(v);
    count += 6;
    if (count >= 8) {
      count -= 8;
      decoded += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  // A header is a small JSON object in plain text: {"alg":"HS256",...}.
  if (decoded.size() < 2 || decoded.front() != '{') return false;
  for (char c : decoded) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 && c != '\n' && c != '\r' && c != '\t') return false;
    if (byte >= 0x7F) return false;
  }
  return decoded.find("\":") != std::string::npos;
}

namespace {

// What this program writes in place of a value: "[Masked_Email_1]",
// "[HIDDEN_CREDENTIAL_2]", "[TOKEN_c88494]". A cleaned text scanned again
// (a copy checked before it is written, a text cleaned twice) must not
// find them where a value was: "postgres://app:[HIDDEN_CREDENTIAL_1]@db".
bool is_own_placeholder(std::string_view value) {
  if (value.size() < 4 || value.front() != '[' || value.back() != ']') return false;
  const std::string_view inner = value.substr(1, value.size() - 2);
  const std::size_t underscore = inner.rfind('_');
  if (underscore == std::string_view::npos || underscore == 0 || underscore + 1 == inner.size()) return false;
  const std::string_view number = inner.substr(underscore + 1);
  return std::all_of(number.begin(), number.end(), is_hex) &&
         std::none_of(inner.begin(), inner.end(),
                      [](char c) { return c == '[' || c == ']' || static_cast<unsigned char>(c) <= ' '; });
}

}  // namespace

bool is_placeholder(std::string_view value) {
  if (value.empty() || is_own_placeholder(value)) return true;
  if (value.find('<') != std::string_view::npos || value.find("${") != std::string_view::npos ||
      value.find("{{") != std::string_view::npos || value.find("%(") != std::string_view::npos ||
      value.front() == '$') {
    return true;
  }
  for (std::string_view word : {"your", "redacted", "placeholder", "changeme", "replace_me", "insert"}) {
    if (contains_lowered(value, word)) return true;
  }
  // A run of mask characters: "xxxxxx", "******", "000000".
  std::size_t run = 1;
  for (std::size_t i = 1; i < value.size(); ++i) {
    run = lower(value[i]) == lower(value[i - 1]) ? run + 1 : 1;
    const char c = lower(value[i]);
    if (run >= 5 && (c == 'x' || c == '*' || c == '#' || c == '.' || c == '0' || c == '?' || c == '_')) {
      return true;
    }
  }
  // The variable tail made of one or two characters: "sk_live_aaaaaaaaaaaa".
  std::size_t tail = value.size();
  while (tail > 0 && is_alnum(value[tail - 1])) --tail;
  const std::string_view rest = value.substr(tail);
  if (rest.size() >= 8) {
    std::array<bool, 128> seen{};
    int distinct = 0;
    for (char c : rest) {
      const auto index = static_cast<unsigned char>(lower(c));
      if (!seen[index]) ++distinct;
      seen[index] = true;
    }
    if (distinct <= 2) return true;
  }
  return false;
}

double entropy_bits_per_char(std::string_view value) {
  if (value.empty()) return 0;
  std::array<std::size_t, 256> counts{};
  for (const char c : value) ++counts[static_cast<unsigned char>(c)];
  double bits = 0;
  const auto n = static_cast<double>(value.size());
  for (std::size_t count : counts) {
    if (count == 0) continue;
    const double p = static_cast<double>(count) / n;
    bits -= p * std::log2(p);
  }
  return bits;
}

bool is_uuid(std::string_view v) {
  if (v.size() != 36) return false;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? v[i] != '-' : !is_hex(v[i])) return false;
  }
  return true;
}

bool looks_random(std::string_view value) {
  while (!value.empty() && value.back() == '=') value.remove_suffix(1);
  bool digit = false, letter = false;
  std::size_t letters = 0;
  for (char c : value) {
    digit = digit || is_digit(c);
    if (is_letter(c)) {
      letter = true;
      ++letters;
    }
  }
  if (!digit || !letter) return false;
  if (is_uuid(value) || is_placeholder(value)) return false;
  // A digest or key in hexadecimal: of one letter case, 32 digits or more.
  if (value.size() >= 32 && all_hex(value) &&
      (std::none_of(value.begin(), value.end(), is_upper) ||
       std::none_of(value.begin(), value.end(), is_lower))) {
    return entropy_bits_per_char(value) >= 3.0;
  }
  // Identifiers and paths are made of words; random text rarely holds more
  // than a few three-letter lower-case runs.
  if (static_cast<double>(letters_in_words(value)) >= 0.45 * static_cast<double>(letters)) return false;
  return entropy_bits_per_char(value) >= 3.6;
}

bool check_not_placeholder(std::string_view text, std::size_t start, std::size_t end) {
  return !is_placeholder(span_text(text, start, end));
}

bool check_token_crc32(std::string_view text, std::size_t start, std::size_t end) {
  const std::string_view token = span_text(text, start, end);
  return token_crc32_valid(token) && !is_placeholder(token);
}

bool check_jwt(std::string_view text, std::size_t start, std::size_t end) {
  const std::string_view token = span_text(text, start, end);
  // The signed form with a full signature was always a token; the header is
  // checked for the shorter forms (no signature, or a short one).
  const std::size_t last_dot = token.rfind('.');
  if (token.size() - last_dot - 1 >= 10) return true;
  return jwt_header_is_json(token);
}

namespace {

bool is_base64_char(char c) { return is_alnum(c) || c == '+' || c == '/' || c == '='; }

// Whether `line` holds a run of 40 base64 characters or more.
bool has_long_base64_run(std::string_view line) {
  std::size_t run = 0;
  for (char c : line) {
    run = is_base64_char(c) ? run + 1 : 0;
    if (run >= 40) return true;
  }
  return false;
}

// Lines of base64 one after the other are data (an image, a certificate,
// a test fixture), not a secret someone pasted.
bool in_base64_block(std::string_view text, std::size_t start, std::size_t end) {
  const std::size_t line_start = text.rfind('\n', start == 0 ? 0 : start - 1);
  const std::size_t line_end = text.find('\n', end);
  if (line_start != std::string_view::npos && line_start > 0) {
    const std::size_t previous = text.rfind('\n', line_start - 1);
    const std::size_t from = previous == std::string_view::npos ? 0 : previous + 1;
    if (has_long_base64_run(text.substr(from, line_start - from))) return true;
  }
  if (line_end != std::string_view::npos) {
    const std::size_t next_end = text.find('\n', line_end + 1);
    const std::size_t to = next_end == std::string_view::npos ? text.size() : next_end;
    if (has_long_base64_run(text.substr(line_end + 1, to - line_end - 1))) return true;
  }
  return false;
}

// A commit id or a checksum shown as one: the value is what a version
// control or a checksum tool prints, not something to keep secret. A bare
// digest stays a possible secret (hex keys and signing secrets look the same).
bool shown_as_digest(std::string_view text, std::size_t start, std::size_t end) {
  const std::string_view value = text.substr(start, end - start);
  const std::size_t size = value.size();
  if ((size != 32 && size != 40 && size != 64 && size != 128) || !all_hex(value)) return false;
  const std::size_t line_start = text.rfind('\n', start == 0 ? 0 : start - 1);
  const std::size_t from = line_start == std::string_view::npos || start == 0 ? 0 : line_start + 1;
  std::string_view before = text.substr(from, start - from);
  // A checksum list: "<digest>  <file name>" or "<digest> *<file name>".
  if (before.empty()) {
    const std::string_view after = text.substr(end, 2);
    if (after == "  " || after == " *") return true;
  }
  // Anywhere on a line that runs git: git checkout <id>, git show <id>.
  if (contains_lowered(before, "git ")) return true;
  // The word just before: "commit <id>", "sha256:<id>", ".../commit/<id>".
  while (!before.empty() && (before.back() == ' ' || before.back() == ':' || before.back() == '=' ||
                             before.back() == '/' || before.back() == '-' || before.back() == '"' ||
                             before.back() == '\'' || before.back() == '\t')) {
    before.remove_suffix(1);
  }
  std::size_t word_start = before.size();
  while (word_start > 0 && (is_alnum(before[word_start - 1]) || before[word_start - 1] == '-')) --word_start;
  std::string word;
  for (char c : before.substr(word_start)) {
    if (c != '-') word += lower(c);
  }
  // Change logs name commits in prose: "Revert <id>", "upstream <id>",
  // "cherry pick <id>", "in <id>", "?id=<id>".
  for (std::string_view name : {"commit", "commits", "tree", "parent", "revision", "checksum", "digest", "md5",
                                "sha1", "sha224", "sha256", "sha384", "sha512", "blake2b", "integrity", "revert",
                                "reverts", "reverted", "upstream", "change", "changeset", "pick", "picked", "rev",
                                "id", "in", "see", "following", "fixes", "fixed", "ref", "applied"}) {
    if (word == name) return true;
  }
  return false;
}

}  // namespace

bool check_random_secret(std::string_view text, std::size_t start, std::size_t end) {
  const std::string_view value = span_text(text, start, end);
  // A C++ symbol as the compiler writes it: _ZNSt12out_of_rangeC2EPKc.
  if (value.size() > 2 && value[0] == '_' && value[1] == 'Z') return false;
  // A number written in hexadecimal (0x...) is a constant.
  if (value.size() > 2 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X')) return false;
  // CONSTANT_NAMES_LIKE_THIS_2D.
  if (value.find('_') != std::string_view::npos &&
      std::all_of(value.begin(), value.end(), [](char c) { return is_upper(c) || is_digit(c) || c == '_'; })) {
    return false;
  }
  if (!looks_random(value) || shown_as_digest(text, start, end)) return false;
  return value.size() < 40 || !in_base64_block(text, start, end);
}

bool check_credential_value(std::string_view text, std::size_t start, std::size_t end) {
  const std::string_view value = span_text(text, start, end);
  if (is_stand_in_value(value)) return false;
  if (std::none_of(value.begin(), value.end(), is_alnum)) return false;
  if (keyword_value_is_code_or_prose(text, start, end)) return false;
  // Code, not a value: a call, an index, a member path (os.environ, self.token).
  if (value.find('(') != std::string_view::npos || value.find('[') != std::string_view::npos) return false;
  const std::size_t dot = value.find('.');
  if (dot != std::string_view::npos && dot > 0 && dot + 1 < value.size() &&
      std::all_of(value.begin(), value.end(), [](char c) { return is_lower(c) || c == '_' || c == '.'; })) {
    return false;
  }
  // Code and labels: a format string, a module path (rsa.RSAPrivateKey),
  // a field name followed by its colon (Upstream-Contact:).
  if (value.find('{') != std::string_view::npos) return false;
  if (value.find('.') != std::string_view::npos &&
      std::all_of(value.begin(), value.end(), [](char c) { return is_letter(c) || c == '_' || c == '.'; })) {
    return false;
  }
  if (end < text.size() && text[end] == ':') return false;
  const bool word_like = std::all_of(value.begin(), value.end(),
                                     [](char c) { return is_letter(c) || c == '_' || c == '-'; });
  // A name that says what it holds stands for a value elsewhere
  // (passphrase = passphrase, token = token_type, password_hash).
  if (word_like) {
    for (std::string_view word : {"pass", "pwd", "secret", "token", "key", "credential", "auth"}) {
      if (contains_lowered(value, word)) return false;
    }
    if (value.find('_') != std::string_view::npos &&
        std::all_of(value.begin(), value.end(), [](char c) { return is_lower(c) || c == '_'; })) {
      return false;
    }
  }
  // After a keyword and white space alone, a plain word is prose ("token
  // compression", "Password protection", the "id-token" permission),
  // except after the words api key.
  std::size_t i = start;
  while (i > 0 && (text[i - 1] == ' ' || text[i - 1] == '\t' || (text[i - 1] == '"' && i < start))) --i;
  if (word_like && i < start && i > 0 && is_letter(text[i - 1])) {
    const bool after_key = i >= 3 && lower(text[i - 3]) == 'k' && lower(text[i - 2]) == 'e' && lower(text[i - 1]) == 'y';
    if (!after_key || english_inflection(value)) return false;
  }
  return true;
}

}  // namespace quillet::core

