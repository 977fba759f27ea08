// Payment card numbers: the Luhn checksum and the brands' issuer ranges.
#pragma once

#include <string_view>

namespace quillet::core {

// The Luhn checksum over the digits of `digits_and_separators` (spaces and
// hyphens skipped); false for anything else, and under 12 digits.
bool luhn_valid(std::string_view digits_and_separators);

// Whether some card brand issues numbers with these leading digits and this
// many digits (separators skipped). `digits` holds digits only.
bool card_brand_issues(std::string_view digits);

}  // namespace quillet::core
