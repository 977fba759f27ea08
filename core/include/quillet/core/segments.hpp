// Turning a text and its findings into cleaned output.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "quillet/core/types.hpp"

namespace quillet::core {

// The secret key under which tokenize mode derives its tokens. The engine
// never makes or stores one: the caller passes it in (the application keeps
// one per user). Without the key a token tells nothing about its value.
struct TokenKey {
  std::array<std::uint8_t, 32> bytes{};
};

// HMAC-SHA-256 of `message` under `key` (any key length).
std::array<std::uint8_t, 32> hmac_sha256(std::span<const std::uint8_t> key, std::string_view message);

// Cuts `text` into unchanged stretches and one replacement per finding.
// `findings` must be as scan_text returns them: sorted, not overlapping,
// within the text and on character boundaries. Mask numbers count per type,
// starting at 1 in every call; all CUSTOM findings share one counter.
// Tokens are keyed by `token_key`; two different values of one text never
// share a token.
std::vector<Segment> build_segments(std::string_view text, std::span<const Finding> findings,
                                    RedactionMode mode, const TokenKey& token_key);

// Only the replacements of build_segments, one per finding in order.
std::vector<std::string> build_replacements(std::string_view text, std::span<const Finding> findings,
                                            RedactionMode mode, const TokenKey& token_key);

// The same pieces as build_segments, joined straight into one string.
std::string join_segments(std::string_view text, std::span<const Finding> findings,
                          RedactionMode mode, const TokenKey& token_key);

// The length join_segments' result would have, counted without building it.
std::uint64_t cleaned_size(std::string_view text, std::span<const Finding> findings, RedactionMode mode);

// A cleaned text may be larger than its source by this much. Only a custom
// pattern that matches nearly everywhere, even empty text, with a long label
// comes near it: 1 MB of text would otherwise become gigabytes.
inline constexpr std::uint64_t MAX_CLEANED_GROWTH_BYTES = std::uint64_t{64} << 20;
inline constexpr std::uint64_t MAX_CLEANED_GROWTH_FACTOR = 4;

// "the cleaned text would be larger than 68 MiB", naming the custom pattern
// whose label is given (shortened to 40 bytes).
std::string cleaned_too_large(std::uint64_t limit, std::string_view custom_label);

// Why the cleaned text would be too large to build ("the cleaned text would
// be larger than 68 MiB; check the custom pattern 'Box'"), or nothing.
std::optional<std::string> cleaned_size_problem(std::string_view text, std::span<const Finding> findings,
                                                RedactionMode mode);

// The text that stands for one finding whose matched bytes are `value`:
// "[NAME_n]" in mask mode (n is `number`), nothing in remove mode, the
// value's token in tokenize mode (see tokenize_value for `attempt`).
// Callers that number findings across several texts (a document's parts)
// choose `number` themselves.
std::string replacement_text(const Finding& finding, std::string_view value, RedactionMode mode,
                             std::uint32_t number, const TokenKey& token_key, std::uint32_t attempt = 0);

// "[TOKEN_xxxxxx]": the first six hex digits of HMAC-SHA-256(key, value).
// A caller whose text holds another value with the same token asks again
// with attempt 1, 2, ... (the value followed by a zero byte and the attempt
// number is hashed instead), which keeps the choice deterministic.
std::string tokenize_value(std::string_view value, const TokenKey& token_key, std::uint32_t attempt = 0);

}  // namespace quillet::core
