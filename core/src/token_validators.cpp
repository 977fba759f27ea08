#include "token_validators.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "quillet/core/detect.hpp"
#include "validators.hpp"

namespace quillet::core {
namespace {

// The value of one character of the standard or the URL-safe base64
// alphabet, or -1.
int base64_value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+' || c == '-') return 62;
  if (c == '/' || c == '_') return 63;
  return -1;
}

bool is_base64url_char(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

}  // namespace

bool check_letters_and_digits(std::string_view text, std::size_t start, std::size_t end) {
  const std::string_view token = span_text(text, start, end);
  return has_digit_and_letter(token) && !is_placeholder(token);
}

bool check_random_tail(std::string_view text, std::size_t start, std::size_t end) {
  const std::string_view token = span_text(text, start, end);
  const std::size_t underscore = token.find('_');
  const std::string_view tail = underscore == std::string_view::npos ? token : token.substr(underscore + 1);
  // Letters with a digit among them and near-random spread, or letters
  // alone spread as evenly as random ones; words and identifiers repeat
  // their letters.
  const double entropy = entropy_bits_per_char(tail);
  const bool spread = has_digit_and_letter(tail) ? entropy >= 3.5 : entropy >= 4.3;
  return spread && !is_placeholder(token);
}

bool check_encoded_jwt(std::string_view text, std::size_t start, std::size_t end) {
  const std::string_view token = span_text(text, start, end);
  if (token.size() < 8) return false;
  // Eight characters decode to six bytes.
  std::array<unsigned char, 6> bytes{};
  for (std::size_t group = 0; group < 2; ++group) {
    unsigned value = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const int digit = base64_value(token[group * 4 + k]);
      if (digit < 0) return false;
      value = (value << 6) | static_cast<unsigned>(digit);
    }
    bytes[group * 3] = static_cast<unsigned char>(value >> 16);
    bytes[group * 3 + 1] = static_cast<unsigned char>((value >> 8) & 0xFF);
    bytes[group * 3 + 2] = static_cast<unsigned char>(value & 0xFF);
  }
  if (bytes[0] != 'e' || bytes[1] != 'y' || bytes[2] != 'J') return false;
  for (std::size_t k = 3; k < bytes.size(); ++k) {
    if (!is_base64url_char(bytes[k])) return false;
  }
  return !is_placeholder(token);
}

bool check_encoded_user_password(std::string_view text, std::size_t start, std::size_t end) {
  const std::string_view token = span_text(text, start, end);
  std::string decoded;
  unsigned value = 0;
  int bits = 0;
  for (const char c : token) {
    if (c == '=') break;
    const int digit = base64_value(c);
    if (digit < 0) return false;
    value = ((value << 6) | static_cast<unsigned>(digit)) & 0xFFFFFFu;
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      decoded += static_cast<char>((value >> bits) & 0xFFu);
    }
  }
  const std::size_t colon = decoded.find(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == decoded.size()) return false;
  // The user name is text; a password or token may be any bytes.
  for (std::size_t i = 0; i < colon; ++i) {
    const auto c = static_cast<unsigned char>(decoded[i]);
    if (c < 0x20 || c > 0x7E) return false;
  }
  // A printable password may be a stand-in ("<password>", "${PASS}").
  const std::string password = decoded.substr(colon + 1);
  const bool printable = std::all_of(password.begin(), password.end(), [](char c) {
    return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) <= 0x7E;
  });
  return !printable || !is_placeholder(password);
}

bool check_no_counting_run(std::string_view text, std::size_t start, std::size_t end) {
  const std::string_view token = span_text(text, start, end);
  constexpr std::size_t RUN = 8;
  std::size_t run = 1;
  for (std::size_t i = 1; i < token.size(); ++i) {
    const bool counts = token[i] == token[i - 1] + 1 &&
                        ((token[i] >= 'a' && token[i] <= 'z') || (token[i] >= 'A' && token[i] <= 'Z') ||
                         (token[i] >= '0' && token[i] <= '9'));
    run = counts ? run + 1 : 1;
    if (run >= RUN) return false;
  }
  return !is_placeholder(token);
}

bool check_not_documentation_example(std::string_view text, std::size_t start, std::size_t end) {
  const std::string_view token = span_text(text, start, end);
  constexpr std::string_view SUFFIX = "EXAMPLE";
  if (token.size() >= SUFFIX.size() && token.substr(token.size() - SUFFIX.size()) == SUFFIX) return false;
  return !is_placeholder(token);
}

}  // namespace quillet::core
