// Checks that a pattern's match is what the pattern hopes it is: the CRC32
// inside GitHub and npm tokens, the header of a JSON Web Token, and the tests
// that keep placeholders, identifiers made of words and version numbers from
// being reported. Personal data has its checks in pii_validators.hpp.
//
// Each takes the whole scanned text and the span of the match, so a check may
// look at what stands around the match. All are pure functions.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "pii_validators.hpp"

namespace quillet::core {

// The match [start, end) of `text`.
inline std::string_view span_text(std::string_view text, std::size_t start, std::size_t end) {
  return text.substr(start, end - start);
}

// Value checks over the matched text alone.
// GitHub and npm tokens: PREFIX + 30 base62 characters + the CRC32 of those
// 30 characters written as 6 base62 digits.
bool token_crc32_valid(std::string_view token);
std::string base62_crc32(std::string_view data);  // the 6-digit check of `data`
// A JSON Web Token whose header segment decodes to a JSON object.
bool jwt_header_is_json(std::string_view token);
// Documentation stand-ins: "xxxx", "<your-token>", "${TOKEN}", one repeated character.
bool is_placeholder(std::string_view value);
// Real randomness: letters and digits mixed, enough entropy per character,
// and not an identifier or path made of words, nor a UUID.
bool looks_random(std::string_view value);
// Shannon entropy of the bytes, in bits per byte.
double entropy_bits_per_char(std::string_view value);
bool is_uuid(std::string_view value);

// Row validators (text, start, end).
bool check_not_placeholder(std::string_view text, std::size_t start, std::size_t end);
bool check_token_crc32(std::string_view text, std::size_t start, std::size_t end);
bool check_jwt(std::string_view text, std::size_t start, std::size_t end);
bool check_random_secret(std::string_view text, std::size_t start, std::size_t end);
bool check_credential_value(std::string_view text, std::size_t start, std::size_t end);

}  // namespace quillet::core

namespace quillet::core {

// Values after a keyword (keyword_value.cpp).
// A value that reads like a key: random letters and digits, a hex key, a
// UUID; not a word, a name, a path, a placeholder or a sequence.
bool looks_like_key_value(std::string_view value);
// Templates and examples: placeholders, "changeme", "example", "1234567890".
bool is_stand_in_value(std::string_view value);
// A word with an English ending ("configured", "expiration").
bool english_inflection(std::string_view word);
// What follows a keyword but is code or prose: a test log's "PASS: name", a
// constant's name, a variable, a URL, a qualified type name, a public key.
bool keyword_value_is_code_or_prose(std::string_view text, std::size_t start, std::size_t end);
bool check_keyed_secret(std::string_view text, std::size_t start, std::size_t end);
bool check_command_credential(std::string_view text, std::size_t start, std::size_t end);
bool check_command_key(std::string_view text, std::size_t start, std::size_t end);

// Encoded secrets (encoded_secrets.cpp).
std::optional<std::string> decode_base64(std::string_view encoded);  // standard or URL alphabet
bool check_base64_jwt(std::string_view text, std::size_t start, std::size_t end);
bool check_secret_manifest_value(std::string_view text, std::size_t start, std::size_t end);

}  // namespace quillet::core
