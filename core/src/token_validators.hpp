// Checks for the token catalogue's rows whose shape alone is not enough: a
// random part that must look random, a base64 text that must decode to the
// start of a JSON Web Token, a documentation example that must not count.
//
// Each takes the whole scanned text and the span of the token, as every row
// validator does. All are pure functions.
#pragma once

#include <cstddef>
#include <string_view>

namespace quillet::core {

// The token holds at least one ASCII digit and one ASCII letter: "API-" and
// 26 capitals is a heading, not a key.
bool check_letters_and_digits(std::string_view text, std::size_t start, std::size_t end);

// The part after the token's first '_' looks random (a digit among the
// letters, near-random spread): for prefixes such as "test_" or "pk_" that
// words and identifiers also begin with.
bool check_random_tail(std::string_view text, std::size_t start, std::size_t end);

// Base64 text that decodes to "user:password" with a printable user name
// and a password present: the "auth" value of a container registry's
// config.json.
bool check_encoded_user_password(std::string_view text, std::size_t start, std::size_t end);

// No run of eight characters counting up ("abcdefgh", "12345678"): keys
// written for documentation are filled that way, random ones almost never.
bool check_no_counting_run(std::string_view text, std::size_t start, std::size_t end);

// Not a documentation example: AWS writes its sample key ids with the
// suffix "EXAMPLE".
bool check_not_documentation_example(std::string_view text, std::size_t start, std::size_t end);

}  // namespace quillet::core
