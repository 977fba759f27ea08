#include "validators.hpp"

#include <arpa/inet.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "phone.hpp"

namespace quillet::core {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
bool is_lower(char c) { return c >= 'a' && c <= 'z'; }
bool is_letter(char c) { return is_upper(c) || is_lower(c); }
bool is_alnum(char c) { return is_digit(c) || is_letter(c); }
bool is_hex(char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
char lower(char c) { return is_upper(c) ? static_cast<char>(c - 'A' + 'a') : c; }

bool contains_folded(std::string_view text, std::string_view word) {
  if (word.size() > text.size()) return false;
  for (std::size_t i = 0; i + word.size() <= text.size(); ++i) {
    std::size_t j = 0;
    while (j < word.size() && lower(text[i + j]) == word[j]) ++j;
    if (j == word.size()) return true;
  }
  return false;
}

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

// Registered IBAN lengths by country code.
struct IbanLength {
  char country[3];
  std::uint8_t length;
};
constexpr IbanLength IBAN_LENGTHS[] = {
    {"AD", 24}, {"AE", 23}, {"AL", 28}, {"AT", 20}, {"AZ", 28}, {"BA", 20}, {"BE", 16}, {"BG", 22},
    {"BH", 22}, {"BI", 27}, {"BR", 29}, {"BY", 28}, {"CH", 21}, {"CR", 22}, {"CY", 28}, {"CZ", 24},
    {"DE", 22}, {"DJ", 27}, {"DK", 18}, {"DO", 28}, {"EE", 20}, {"EG", 29}, {"ES", 24}, {"FI", 18},
    {"FK", 18}, {"FO", 18}, {"FR", 27}, {"GB", 22}, {"GE", 22}, {"GI", 23}, {"GL", 18}, {"GR", 27},
    {"GT", 28}, {"HR", 21}, {"HU", 28}, {"IE", 22}, {"IL", 23}, {"IQ", 23}, {"IS", 26}, {"IT", 27},
    {"JO", 30}, {"KW", 30}, {"KZ", 20}, {"LB", 28}, {"LC", 32}, {"LI", 21}, {"LT", 20}, {"LU", 20},
    {"LV", 21}, {"LY", 25}, {"MC", 27}, {"MD", 24}, {"ME", 22}, {"MK", 19}, {"MN", 20}, {"MR", 27},
    {"MT", 31}, {"MU", 30}, {"NI", 28}, {"NL", 18}, {"NO", 15}, {"OM", 23}, {"PK", 24}, {"PL", 28},
    {"PS", 29}, {"PT", 25}, {"QA", 29}, {"RO", 24}, {"RS", 22}, {"RU", 33}, {"SA", 24}, {"SC", 31},
    {"SD", 18}, {"SE", 24}, {"SI", 19}, {"SK", 24}, {"SM", 27}, {"SO", 23}, {"ST", 25}, {"SV", 28},
    {"TL", 23}, {"TN", 24}, {"TR", 26}, {"UA", 29}, {"VA", 22}, {"VG", 24}, {"XK", 20},
};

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

bool luhn_valid(std::string_view text) {
  int sum = 0;
  int count = 0;
  bool twice = false;
  for (std::size_t i = text.size(); i-- > 0;) {
    const char c = text[i];
    if (c == ' ' || c == '-') continue;
    if (!is_digit(c)) return false;
    int d = c - '0';
    if (twice) {
      d *= 2;
      if (d > 9) d -= 9;
    }
    sum += d;
    twice = !twice;
    ++count;
  }
  return count >= 12 && sum % 10 == 0;
}

bool iban_valid(std::string_view text) {
  std::string iban;
  for (char c : text) {
    if (c == ' ') continue;
    if (!is_alnum(c)) return false;
    iban += static_cast<char>(is_lower(c) ? c - 'a' + 'A' : c);
  }
  if (iban.size() < 15 || !is_upper(iban[0]) || !is_upper(iban[1])) return false;
  const auto known = std::find_if(std::begin(IBAN_LENGTHS), std::end(IBAN_LENGTHS),
                                  [&](const IbanLength& l) { return iban.compare(0, 2, l.country) == 0; });
  if (known == std::end(IBAN_LENGTHS) || known->length != iban.size()) return false;
  // The first four characters move to the end; letters count as 10 to 35.
  const std::string moved = iban.substr(4) + iban.substr(0, 4);
  unsigned remainder = 0;
  for (char c : moved) {
    const unsigned value = is_digit(c) ? static_cast<unsigned>(c - '0') : static_cast<unsigned>(c - 'A' + 10);
    remainder = value >= 10 ? (remainder * 100 + value) % 97 : (remainder * 10 + value) % 97;
  }
  return remainder == 1;
}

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
    if (contains_folded(value, word)) return true;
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

namespace {

// The card brands by issuer prefix (a range of leading digits) and the
// lengths each issues, after the published IIN tables: Visa 16 or 19,
// Mastercard 16, Amex 15, Diners 14 to 16, and Discover, JCB and UnionPay
// 16 to 19. A number whose prefix is in no row is not a card.
struct CardBrand {
  std::string_view low;   // first prefix of the range
  std::string_view high;  // last prefix, of the same length
  std::uint32_t lengths;  // bit n set: n digits are issued
};

constexpr std::uint32_t lengths_bit(std::size_t n) { return std::uint32_t{1} << n; }
constexpr std::uint32_t lengths_from(std::size_t low, std::size_t high) {
  std::uint32_t bits = 0;
  for (std::size_t n = low; n <= high; ++n) bits |= lengths_bit(n);
  return bits;
}

constexpr CardBrand CARD_BRANDS[] = {
    {"4", "4", lengths_bit(16) | lengths_bit(19)},  // Visa
    {"51", "55", lengths_bit(16)},                   // Mastercard
    {"2221", "2720", lengths_bit(16)},               // Mastercard 2-series
    {"34", "34", lengths_bit(15)},                   // Amex
    {"37", "37", lengths_bit(15)},                   // Amex
    {"300", "305", lengths_from(14, 16)},            // Diners Club
    {"36", "36", lengths_from(14, 16)},              // Diners Club
    {"38", "39", lengths_from(14, 16)},              // Diners Club
    {"6011", "6011", lengths_from(16, 19)},          // Discover
    {"644", "649", lengths_from(16, 19)},            // Discover
    {"65", "65", lengths_from(16, 19)},              // Discover
    {"3528", "3589", lengths_from(16, 19)},          // JCB
    {"62", "62", lengths_from(16, 19)},              // UnionPay
};

bool card_length_fits(std::string_view number) {
  std::string digits;
  for (char c : number) {
    if (is_digit(c)) digits += c;
  }
  for (const CardBrand& brand : CARD_BRANDS) {
    if (digits.size() < brand.low.size()) continue;
    const std::string_view prefix = std::string_view(digits).substr(0, brand.low.size());
    if (prefix >= brand.low && prefix <= brand.high) {
      return digits.size() < 32 && (brand.lengths & lengths_bit(digits.size())) != 0;
    }
  }
  return false;
}

// A run of digits written without separators that continues a number is a
// part of it, not a card: the fraction of a decimal ("2.6557914649950505414")
// or the whole part of one ("4111111111111111.5").
bool part_of_a_longer_number(std::string_view text, std::size_t start, std::size_t end) {
  const std::string_view number = span_text(text, start, end);
  if (!std::all_of(number.begin(), number.end(), is_digit)) return false;
  // "no.4111..." after a word is an abbreviation, not a decimal point.
  if (start >= 1 && text[start - 1] == '.' && (start < 2 || !is_letter(text[start - 2]))) return true;
  return end + 1 < text.size() && text[end] == '.' && is_digit(text[end + 1]);
}

}  // namespace

bool check_luhn(std::string_view text, std::size_t start, std::size_t end) {
  const std::string_view number = span_text(text, start, end);
  return luhn_valid(number) && card_length_fits(number) && !part_of_a_longer_number(text, start, end);
}

bool check_iban(std::string_view text, std::size_t start, std::size_t end) {
  return iban_valid(span_text(text, start, end));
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
  if (contains_folded(before, "git ")) return true;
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
      if (contains_folded(value, word)) return false;
    }
    if (value.find('_') != std::string_view::npos &&
        std::all_of(value.begin(), value.end(), [](char c) { return is_lower(c) || c == '_'; })) {
      return false;
    }
  }
  // After a keyword and white space alone, a plain word is prose ("token
  // compression", "Password protection"), except after the words api key.
  std::size_t i = start;
  while (i > 0 && (text[i - 1] == ' ' || text[i - 1] == '\t')) --i;
  if (word_like && i < start && i > 0 && is_letter(text[i - 1])) {
    const bool after_key = i >= 3 && lower(text[i - 3]) == 'k' && lower(text[i - 2]) == 'e' && lower(text[i - 1]) == 'y';
    if (!after_key || english_inflection(value)) return false;
  }
  return true;
}

namespace {

// The first number of a dotted address.
unsigned first_octet(std::string_view ip) {
  unsigned value = 0;
  for (std::size_t i = 0; i < ip.size() && is_digit(ip[i]); ++i) value = value * 10 + static_cast<unsigned>(ip[i] - '0');
  return value;
}

// Addresses that point at no one: "this network" 0.0.0.0/8 (0.0.0.0 binds
// every interface), loopback 127.0.0.0/8, and from 224 up the multicast
// groups, the reserved block, the broadcast address and the netmasks
// (255.255.255.0).
bool ipv4_identifies_no_one(std::string_view ip) {
  const unsigned first = first_octet(ip);
  return first == 0 || first == 127 || first >= 224;
}

// Whether the text just before `start`, less quotes, brackets, colons and
// white space, ends with one of `words` (lower case).
bool follows_word(std::string_view text, std::size_t start, std::initializer_list<std::string_view> words) {
  std::string_view before = text.substr(0, start);
  while (!before.empty() && (before.back() == ' ' || before.back() == ':' || before.back() == '"' ||
                             before.back() == '\'' || before.back() == '(' || before.back() == '=')) {
    before.remove_suffix(1);
  }
  for (std::string_view word : words) {
    if (before.size() < word.size()) continue;
    const std::string_view tail = before.substr(before.size() - word.size());
    std::size_t i = 0;
    while (i < word.size() && lower(tail[i]) == word[i]) ++i;
    if (i == word.size() && (before.size() == word.size() || !is_letter(before[before.size() - word.size() - 1]))) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool check_ipv4(std::string_view text, std::size_t start, std::size_t end) {
  const std::string_view ip = span_text(text, start, end);
  if (ipv4_identifies_no_one(ip)) return false;
  // Part of a longer dotted run ("1.2.3.4.5", "2.10.3.4-beta"): a version.
  if (end + 1 < text.size() + 1 && end < text.size()) {
    const char next = text[end];
    if (next == '.' && end + 1 < text.size() && is_alnum(text[end + 1])) return false;
    if (next == '-' && end + 1 < text.size() && is_letter(text[end + 1])) return false;
  }
  if (start >= 2 && text[start - 1] == '.' && is_digit(text[start - 2])) return false;
  if (start >= 1 && (text[start - 1] == 'v' || text[start - 1] == 'V')) return false;
  // Four one-digit numbers read as a version (1.2.3.4) far more often than as
  // an address; the few such public addresses are well-known resolvers.
  if (ip.size() == 7) return false;
  // "version 10.2.0.1", "release 4.10.1.2", ".. versionadded:: 2.7.10.1";
  // an object identifier, ObjectIdentifier("2.5.29.14") or "OBJECT :1.3.101.110";
  // a section, "section 19.6.1.2", "§17.3.2.36".
  if (follows_word(text, start, {"version", "release", "ver", "build", "versionadded", "versionchanged",
                                 "deprecated", "objectidentifier", "object", "oid", "section", "clause"})) {
    return false;
  }
  std::string_view before = text.substr(0, start);
  while (!before.empty() && before.back() == ' ') before.remove_suffix(1);
  const std::string_view section = "\xC2\xA7";
  return !(before.size() >= section.size() && before.substr(before.size() - section.size()) == section);
}

bool check_ipv6(std::string_view text, std::size_t start, std::size_t end) {
  const std::string_view ip = span_text(text, start, end);
  const auto is_word_or_colon = [](char c) {
    return is_alnum(c) || c == ':' || c == '_' || static_cast<unsigned char>(c) >= 0x80;
  };
  if (start > 0 && is_word_or_colon(text[start - 1])) return false;
  if (end < text.size() && (is_word_or_colon(text[end]) || text[end] == '.')) return false;
  std::string address(ip.substr(0, ip.find('%')));
  in6_addr parsed{};
  if (inet_pton(AF_INET6, address.c_str(), &parsed) != 1) return false;
  // Loopback (::1 however written), the unspecified ::, multicast groups,
  // and the IPv4 addresses that identify no one written in IPv6 (::ffff:127.0.0.1).
  if (IN6_IS_ADDR_LOOPBACK(&parsed) || IN6_IS_ADDR_UNSPECIFIED(&parsed) || IN6_IS_ADDR_MULTICAST(&parsed)) {
    return false;
  }
  if (IN6_IS_ADDR_V4MAPPED(&parsed) || IN6_IS_ADDR_V4COMPAT(&parsed)) {
    const unsigned first = parsed.s6_addr[12];
    if (first == 0 || first == 127 || first >= 224) return false;
  }
  // Code such as "a::b" or "add::dec" parses too: ask for three groups or more.
  int groups = 0;
  std::size_t i = 0;
  while (i < address.size()) {
    if (address[i] == ':') {
      ++i;
      continue;
    }
    ++groups;
    while (i < address.size() && address[i] != ':') ++i;
  }
  return groups >= 3;
}

bool check_email(std::string_view text, std::size_t start, std::size_t /*end*/) {
  // user:password@host inside a URL is a credential, not an address, even
  // when the match begins inside the password (":Tr0ub4dor&3@db"): the
  // token holds scheme://user: before the match, with no / or @ between.
  std::size_t from = start;
  while (from > 0 && start - from < 512) {
    const char c = text[from - 1];
    if (c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '"' || c == '\'' || c == '<') break;
    --from;
  }
  const std::string_view before = text.substr(from, start - from);
  const std::size_t scheme = before.rfind("://");
  if (scheme == std::string_view::npos) return true;
  const std::string_view userinfo = before.substr(scheme + 3);
  return userinfo.find(':') == std::string_view::npos || userinfo.find_first_of("/@") != std::string_view::npos;
}

bool check_phone(std::string_view text, std::size_t start, std::size_t end) {
  return is_phone_number(span_text(text, start, end));
}

}  // namespace quillet::core
