/*
 * Tells whether a string of digits can be a payment card number, through two tests that do not
 * call each other. One runs a checksum over the digits and tolerates spaces and hyphens; the other
 * looks up the leading digits and the length in a constant table and needs the separators removed
 * beforehand. Neither keeps state, and passing one says nothing about the other, so a caller that
 * wants a strong match has to ask both.
 */
#include "card_brands.hpp"

#include <cstddef>
#include <cstdint>

#include "ascii_chars.hpp"

namespace quillet::core {
namespace {

using ascii::is_digit;

// One issuer range: every number whose leading digits lie in [low, high]
// (both of the same length) and whose length is in `lengths`.
struct IssuerRange {
  std::string_view brand;
  // The bounds are compared as text, which agrees with numeric order only because both have the
  // same number of digits; a pair such as "99" and "100" would hold nothing.
  std::string_view low;
  std::string_view high;
  std::uint32_t lengths;  // bit n set: n-digit numbers are issued
};

// n must stay below 32, the width of the shifted value, or the shift is undefined.
constexpr std::uint32_t length_bit(std::size_t n) { return std::uint32_t{1} << n; }
// Both ends are included: 16 to 19 sets bits 16, 17, 18 and 19.
constexpr std::uint32_t lengths_from(std::size_t low, std::size_t high) {
  std::uint32_t bits = 0;
  for (std::size_t n = low; n <= high; ++n) bits |= length_bit(n);
  return bits;
}

// After the published IIN tables. A number may lie in several ranges (a
// Maestro range holds RuPay and Discover ones); it is a card when any range
// holding it issues its length.
constexpr IssuerRange ISSUER_RANGES[] = {
    {"Visa", "4", "4", length_bit(13) | length_bit(16) | length_bit(19)},
    {"Mastercard", "51", "55", length_bit(16)},
    {"Mastercard", "2221", "2720", length_bit(16)},
    {"American Express", "34", "34", length_bit(15)},
    {"American Express", "37", "37", length_bit(15)},
    {"Diners Club", "300", "305", lengths_from(14, 19)},
    {"Diners Club", "3095", "3095", lengths_from(14, 19)},
    {"Diners Club", "36", "36", lengths_from(14, 19)},
    {"Diners Club", "38", "39", lengths_from(14, 19)},
    {"Discover", "6011", "6011", lengths_from(16, 19)},
    {"Discover", "644", "649", lengths_from(16, 19)},
    {"Discover", "65", "65", lengths_from(16, 19)},
    {"JCB", "3528", "3589", lengths_from(16, 19)},
    {"UnionPay", "62", "62", lengths_from(16, 19)},
    {"UnionPay", "81", "81", lengths_from(16, 19)},
    {"Maestro", "50", "50", lengths_from(12, 19)},
    {"Maestro", "56", "69", lengths_from(12, 19)},
    {"UATP", "1", "1", length_bit(15)},
    {"Dankort", "5019", "5019", length_bit(16)},
    {"Mir", "2200", "2204", lengths_from(16, 19)},
    {"BORICA", "2205", "2205", length_bit(16)},
    {"RuPay", "60", "60", length_bit(16)},
    {"RuPay", "65", "65", length_bit(16)},
    {"RuPay", "81", "82", length_bit(16)},
    {"RuPay", "508", "508", length_bit(16)},
    {"RuPay", "353", "353", length_bit(16)},
    {"RuPay", "356", "356", length_bit(16)},
    {"Elo", "401178", "401179", length_bit(16)},
    {"Elo", "431274", "431274", length_bit(16)},
    {"Elo", "438935", "438935", length_bit(16)},
    {"Elo", "451416", "451416", length_bit(16)},
    {"Elo", "457393", "457393", length_bit(16)},
    {"Elo", "457631", "457632", length_bit(16)},
    {"Elo", "504175", "504175", length_bit(16)},
    {"Elo", "506699", "506778", length_bit(16)},
    {"Elo", "509000", "509999", length_bit(16)},
    {"Elo", "627780", "627780", length_bit(16)},
    {"Elo", "636297", "636297", length_bit(16)},
    {"Elo", "636368", "636368", length_bit(16)},
    {"Elo", "650031", "650051", length_bit(16)},
    {"Elo", "650405", "650439", length_bit(16)},
    {"Elo", "650485", "650598", length_bit(16)},
    {"Elo", "650700", "650727", length_bit(16)},
    {"Elo", "650901", "650978", length_bit(16)},
    {"Elo", "651652", "651679", length_bit(16)},
    {"Elo", "655000", "655058", length_bit(16)},
    {"Troy", "9792", "9792", length_bit(16)},
    {"Verve", "506099", "506198", length_bit(16) | length_bit(18) | length_bit(19)},
    {"Verve", "507865", "507964", length_bit(16) | length_bit(18) | length_bit(19)},
    {"Verve", "650002", "650027", length_bit(16) | length_bit(18) | length_bit(19)},
    {"Humo", "9860", "9860", length_bit(16)},
    {"UzCard", "8600", "8600", length_bit(16)},
    {"LankaPay", "357111", "357111", length_bit(16)},
};

}  // namespace

// Walks from the last digit, because the doubling is counted from the right whatever the length.
// For 4111 1111 1111 1111 the eight undoubled ones give 8, the seven doubled ones 14 and the
// doubled 4 gives 8: 30, divisible by ten, so it passes.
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
      // Taking off 9 equals adding the two digits of the product: 7 doubled is 14, which counts as
      // 5.
      if (d > 9) d -= 9;
    }
    sum += d;
    twice = !twice;
    ++count;
  }
  // Without the count, an empty text would pass with its sum of 0.
  return count >= 12 && sum % 10 == 0;
}

bool card_brand_issues(std::string_view digits) {
  // Keeps the shift in length_bit defined; no range in the table goes beyond 19 digits.
  if (digits.size() >= 32) return false;
  for (const IssuerRange& range : ISSUER_RANGES) {
    if (digits.size() < range.low.size()) continue;
    const std::string_view prefix = digits.substr(0, range.low.size());
    // A range that holds the prefix but not the length does not end the search: 13 digits starting
    // with 6011 fail Discover's range and pass under Maestro's 56 to 69.
    if (prefix >= range.low && prefix <= range.high && (range.lengths & length_bit(digits.size())) != 0) {
      return true;
    }
  }
  return false;
}

}  // namespace quillet::core

