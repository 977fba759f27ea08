// Checks on personal-data matches: card numbers, IBANs, SSNs, IP addresses,
// e-mail addresses and phone numbers. Row validators take the whole scanned
// text and the span of the match, so a check may look around the match.
#pragma once

#include <cstddef>
#include <string_view>

#include "card_brands.hpp"

namespace quillet::core {

// Spaces or hyphens allowed; the country's registered length and mod 97.
bool iban_valid(std::string_view iban);
// Area, group and serial of a US Social Security number ("078-05-1120",
// "078051120"): none all zeros, no area 666 or 900-999.
bool ssn_valid(std::string_view ssn);

bool check_luhn(std::string_view text, std::size_t start, std::size_t end);
// A card number a word names: Luhn and a brand's range and length, in any
// grouping, run together too.
bool check_labelled_card(std::string_view text, std::size_t start, std::size_t end);
bool check_iban(std::string_view text, std::size_t start, std::size_t end);
bool check_ssn(std::string_view text, std::size_t start, std::size_t end);
bool check_ipv4(std::string_view text, std::size_t start, std::size_t end);
bool check_ipv6(std::string_view text, std::size_t start, std::size_t end);
bool check_email(std::string_view text, std::size_t start, std::size_t end);
// A North American number that isn't one number among others ("sizes 700
// 800 900 1000 1095"), a clause number ("252.227-7013") or an input mask
// ("(999) 999-9999").
bool check_north_american_phone(std::string_view text, std::size_t start, std::size_t end);
// A number with "+", one of the user's region, or one written in the
// grouping of the region it is valid in.
bool check_phone(std::string_view text, std::size_t start, std::size_t end);
// A number after a word saying it is a phone: valid in any region.
bool check_labelled_phone(std::string_view text, std::size_t start, std::size_t end);

}  // namespace quillet::core
