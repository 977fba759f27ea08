#include "token_validators.hpp"

#include <algorithm>
#include <string>

#include "quillet/core/detect.hpp"
#include "validators.hpp"

namespace quillet::core {

bool check_letters_and_digits(std::string_view text, std::size_t start, std::size_t end) {
  const std::string_view token = span_text(text, start, end);
  return has_digit_and_letter(token) && !is_placeholder(token);
}

bool check_random_tail(std::string_view text, std::size_t start, std::size_t end) {
  const std::string_view token = span_text(text, start, end);
  const std::size_t underscore = token.find('_');
  // Only the first '_' splits, so "pk_ab_cd" leaves "ab_cd"; without one the whole token is
  // measured.
  const std::string_view tail = underscore == std::string_view::npos ? token : token.substr(underscore + 1);
  // Letters with a digit among them and near-random spread, or letters
  // alone spread as evenly as random ones; words and identifiers repeat
  // their letters.
  const double entropy = entropy_bits_per_char(tail);
  // Entropy cannot exceed log2 of the tail's length, so 3.5 bits needs at least 12 characters and
  // 4.3 at least 20; shorter tails fail, an empty one with 0 bits.
  const bool spread = has_digit_and_letter(tail) ? entropy >= 3.5 : entropy >= 4.3;
  return spread && !is_placeholder(token);
}

bool check_encoded_user_password(std::string_view text, std::size_t start, std::size_t end) {
  const auto decoded_value = decode_base64(span_text(text, start, end));
  if (!decoded_value) return false;
  const std::string& decoded = *decoded_value;
  const std::size_t colon = decoded.find(':');
  // The first colon splits, so a password may hold colons itself; ":pw" and "user:" both fail.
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
  // The run counts characters, not steps: "abcdefgh" has seven steps and reaches 8. A step such as
  // '9' to '0' starts again at 1.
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
  // The size test comes first because the unsigned subtraction would wrap on a shorter token.
  if (token.size() >= SUFFIX.size() && token.substr(token.size() - SUFFIX.size()) == SUFFIX) return false;
  return !is_placeholder(token);
}

}  // namespace quillet::core
