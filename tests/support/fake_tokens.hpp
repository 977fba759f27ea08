// Fake but well-formed tokens of the providers' published formats, for the
// catalogue's tests and the recall benchmark. Checksummed formats get a
// valid checksum. Nothing here is a real credential.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace quillet::testing {

// One provider's token format, as a template: literal text with
// {CLASS:N} for N random characters of a class, [[ and ]] around the part
// that is the secret (the whole template when absent), and {crc} for 30
// base62 characters followed by their CRC32 check (GitHub, npm).
//   classes: d digits, h hex, H upper hex, a base62, l lower, u upper,
//            z lower+digits, U upper+digits, L letters, b base64url, B base64,
//            3 base32, e bech32 (upper case), w base62 and _, q base64url and =,
//            X hex of either case, 5 base58, E bech32 (lower case)
struct TokenTemplate {
  std::string_view family;  // the provider
  std::string_view kind;
  std::string_view pattern;
  // A value of nearly the same shape that is not the provider's token (a
  // character short or long, the wrong alphabet or checksum); empty when
  // another template of the same row already gives one.
  std::string_view near_miss = {};
};

// The template's near-miss as a template of its own.
inline TokenTemplate near_miss_of(const TokenTemplate& t) { return {t.family, t.kind, t.near_miss}; }

const std::vector<TokenTemplate>& token_templates();

struct FakeToken {
  std::string_view family;
  std::string_view kind;
  std::string text;     // what is pasted
  std::size_t secret_start = 0;  // the secret within `text`
  std::size_t secret_end = 0;
};

// One token of the template, from `rng`.
FakeToken make_token(const TokenTemplate& t, std::mt19937_64& rng);

// The same token with its random characters replaced by x, as documentation writes it.
FakeToken make_placeholder(const TokenTemplate& t);

}  // namespace quillet::testing
