/*
 * Replaces the findings in a text by numbered placeholders, keyed tokens or nothing, depending on
 * the redaction mode. walk_segments makes the single pass that build_segments, build_replacements
 * and join_segments share, so the three agree on numbering and tokens for the same input.
 * cleaned_size works out the length of the result without building it; cleaned_size_problem holds
 * that length against a limit, and join_segments reserves its buffer with it. Findings must be
 * sorted by position, must not overlap and must lie inside the text.
 */
#include "quillet/core/segments.hpp"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <unicode/uchar.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <map>
#include <optional>

#include "regex/utf8.hpp"

namespace quillet::core {
namespace {

std::string_view mask_name(FindingType type) {
  switch (type) {
    case FindingType::EMAIL: return "Masked_Email";
    case FindingType::API_KEY: return "HIDDEN_API_KEY";
    case FindingType::PHONE: return "Masked_Phone";
    case FindingType::CREDENTIAL: return "HIDDEN_CREDENTIAL";
    case FindingType::SSN: return "Masked_SSN";
    case FindingType::JWT: return "HIDDEN_JWT";
    case FindingType::CREDIT_CARD: return "Masked_CreditCard";
    case FindingType::IP_ADDRESS: return "Masked_IP";
    case FindingType::PRIVATE_KEY: return "HIDDEN_PRIVATE_KEY";
    case FindingType::SECRET: return "HIDDEN_SECRET";
    case FindingType::CUSTOM: return "Masked_Custom";
    case FindingType::IBAN: return "Masked_IBAN";
  }
  return "Masked_Custom";
}

bool is_white_space(char32_t c) { return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_WHITE_SPACE); }

// The label trimmed of white space at both ends, each inner white-space
// character replaced by one "_".
std::string placeholder_name(std::string_view label) {
  struct Char {
    std::size_t pos, length;
    bool space;
  };
  // Split into characters first, so that white space of several bytes, such as U+00A0, is trimmed
  // whole or becomes a single "_".
  std::vector<Char> chars;
  for (std::size_t pos = 0; pos < label.size();) {
    const std::size_t start = pos;
    const char32_t c = regex::decode_utf8(label, pos);
    chars.push_back({start, pos - start, is_white_space(c)});
  }
  std::size_t first = 0;
  std::size_t last = chars.size();
  while (first < last && chars[first].space) ++first;
  while (last > first && chars[last - 1].space) --last;
  // "  my  key " gives "my__key", as runs are not merged. A label of white space alone gives an
  // empty name, which Mask turns into "[_1]".
  std::string name;
  for (std::size_t i = first; i < last; ++i) {
    if (chars[i].space) {
      name += '_';
    } else {
      // Copies the original bytes rather than the decoded character, so ill-formed sequences pass
      // through unchanged.
      name.append(label.substr(chars[i].pos, chars[i].length));
    }
  }
  return name;
}

// Calls on_plain(stretch) for unchanged text and on_replacement(text, type)
// for each finding, in order, never with an empty plain stretch.
template <class OnPlain, class OnReplacement>
void walk_segments(std::string_view text, std::span<const Finding> findings, RedactionMode mode,
                   const TokenKey& token_key, OnPlain&& on_plain, OnReplacement&& on_replacement) {
  // Numbers run per type, not per label: custom findings labelled A and then B become [A_1] and
  // [B_2]. cleaned_size counts the same way, and has to, since the number's digits are part of the
  // length.
  std::array<std::uint32_t, FINDING_TYPE_COUNT> counters{};
  std::map<std::string, std::string, std::less<>> value_of_token;  // tokenize mode only
  // End of the last finding handled. Text before it is not looked at again, which is why the
  // findings must come in order.
  std::size_t cursor = 0;
  for (const Finding& finding : findings) {
    if (cursor < finding.start) on_plain(text.substr(cursor, finding.start - cursor));
    const std::uint32_t n = ++counters[static_cast<std::size_t>(finding.type)];
    const std::string_view value = text.substr(finding.start, finding.end - finding.start);
    std::string replacement = replacement_text(finding, value, mode, n, token_key);
    if (mode == RedactionMode::Tokenize) {
      // A token already standing for another value of this text is taken:
      // ask again until the token is free or is this value's own.
      for (std::uint32_t attempt = 1;; ++attempt) {
        // try_emplace leaves a taken slot as it is, so slot->second tells whose token it is. If
        // B's first token belongs to A, B moves on to attempt 1; a later B takes the same steps
        // and stops at the slot it already owns, so equal values share one token within a text.
        auto [slot, added] = value_of_token.try_emplace(replacement, value);
        if (added || slot->second == value) break;
        replacement = tokenize_value(value, token_key, attempt);
      }
    }
    on_replacement(std::move(replacement), finding.type);
    cursor = finding.end;
  }
  if (cursor < text.size()) on_plain(text.substr(cursor));
}

}  // namespace

std::array<std::uint8_t, 32> hmac_sha256(std::span<const std::uint8_t> key, std::string_view message) {
  std::array<std::uint8_t, 32> digest{};
  // HMAC reports the digest's length here; for SHA-256 it is the 32 bytes the array holds, so it
  // goes unread.
  unsigned int length = 0;
  // One-shot HMAC over memory cannot fail with SHA-256 and a valid buffer.
  HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
       reinterpret_cast<const unsigned char*>(message.data()), message.size(), digest.data(), &length);
  return digest;
}

// Only Mask uses the number and the label; only Tokenize uses the value, the key and the attempt.
std::string replacement_text(const Finding& finding, std::string_view value, RedactionMode mode,
                             std::uint32_t number, const TokenKey& token_key, std::uint32_t attempt) {
  switch (mode) {
    case RedactionMode::Mask: {
      const std::string name = finding.custom_label ? placeholder_name(*finding.custom_label)
                                                    : std::string(mask_name(finding.type));
      return "[" + name + "_" + std::to_string(number) + "]";
    }
    case RedactionMode::Remove:
      return {};
    case RedactionMode::Tokenize:
      return tokenize_value(value, token_key, attempt);
  }
  return {};
}

// The same value, key and attempt give the same token, in whatever text they occur. Tokens carry
// just 24 bits of the digest, so different values can collide; walk_segments settles that by
// raising attempt.
std::string tokenize_value(std::string_view value, const TokenKey& token_key, std::uint32_t attempt) {
  std::string message(value);
  // Attempt 0 hashes the value alone. Later ones append a zero byte and the attempt as four bytes,
  // highest first: "abc" with attempt 1 hashes 61 62 63 00 00 00 00 01.
  if (attempt > 0) {
    message += '\0';
    for (int shift = 24; shift >= 0; shift -= 8) message += static_cast<char>((attempt >> shift) & 0xffu);
  }
  const auto digest = hmac_sha256(token_key.bytes, message);
  // Six hex digits and the terminating zero.
  char hex[7];
  std::snprintf(hex, sizeof hex, "%02x%02x%02x", digest[0], digest[1], digest[2]);
  return "[TOKEN_" + std::string(hex, 6) + "]";
}

std::vector<Segment> build_segments(std::string_view text, std::span<const Finding> findings,
                                    RedactionMode mode, const TokenKey& token_key) {
  std::vector<Segment> segments;
  walk_segments(
      text, findings, mode, token_key,
      [&](std::string_view plain) { segments.push_back({std::string(plain), false, std::nullopt}); },
      [&](std::string replacement, FindingType type) {
        // In Remove mode this adds a segment with empty text, so each finding still has its own
        // entry.
        segments.push_back({std::move(replacement), true, type});
      });
  return segments;
}

// Result i belongs to finding i; in Remove mode the strings are empty.
std::vector<std::string> build_replacements(std::string_view text, std::span<const Finding> findings,
                                            RedactionMode mode, const TokenKey& token_key) {
  std::vector<std::string> replacements;
  replacements.reserve(findings.size());
  walk_segments(
      text, findings, mode, token_key, [](std::string_view) {},
      [&](std::string replacement, FindingType) { replacements.push_back(std::move(replacement)); });
  return replacements;
}

// Mirrors the formats of replacement_text, so a change to a placeholder there must be made here
// too. In Mask mode, a 20-byte text with one 10-byte email gives 20 - 10 + 16 = 26, since
// "[Masked_Email_1]" has 16 bytes.
std::uint64_t cleaned_size(std::string_view text, std::span<const Finding> findings, RedactionMode mode) {
  std::uint64_t size = text.size();
  std::array<std::uint32_t, FINDING_TYPE_COUNT> counters{};
  // Findings of one custom pattern share their label's one copy, so its
  // placeholder name is worked out once per label, not once per finding.
  const std::string* last_label = nullptr;
  std::size_t last_name_size = 0;
  for (const Finding& finding : findings) {
    // Unsigned arithmetic: it cannot wrap as long as findings do not overlap and stay inside the
    // text.
    size -= finding.end - finding.start;
    const std::uint32_t n = ++counters[static_cast<std::size_t>(finding.type)];
    switch (mode) {
      case RedactionMode::Remove: break;
      case RedactionMode::Tokenize: size += std::string_view("[TOKEN_xxxxxx]").size(); break;
      case RedactionMode::Mask: {
        std::size_t name_size = mask_name(finding.type).size();
        if (finding.custom_label) {
          // Compares addresses, not text. Equal labels stored apart merely have their name worked
          // out again, with the same result.
          if (&*finding.custom_label != last_label) {
            last_label = &*finding.custom_label;
            last_name_size = placeholder_name(*last_label).size();
          }
          name_size = last_name_size;
        }
        size += name_size + std::to_string(n).size() + std::string_view("[_]").size();
        break;
      }
    }
  }
  return size;
}

std::string cleaned_too_large(std::uint64_t limit, std::string_view custom_label) {
  std::string problem = "the cleaned text would be larger than " + std::to_string(limit >> 20) + " MiB";
  if (custom_label.empty()) return problem;
  const bool shortened = custom_label.size() > 40;
  // Cuts at 40 bytes or just before: a three-byte character starting at byte 39 is left out whole,
  // giving 39 bytes.
  if (shortened) custom_label = custom_label.substr(0, regex::utf8_char_start(custom_label, 40, 0));
  return problem + "; check the custom pattern '" + std::string(custom_label) + (shortened ? "…'" : "'");
}

std::optional<std::string> cleaned_size_problem(std::string_view text, std::span<const Finding> findings,
                                                RedactionMode mode) {
  // The fixed part gives short texts room for placeholders much longer than the values they
  // replace.
  const std::uint64_t limit = MAX_CLEANED_GROWTH_BYTES + MAX_CLEANED_GROWTH_FACTOR * text.size();
  if (cleaned_size(text, findings, mode) <= limit) return std::nullopt;
  // Only a pattern of the user's can match this often with long enough
  // placeholders; name the one with the most findings.
  std::map<std::string_view, std::uint64_t> custom_counts;
  for (const Finding& finding : findings) {
    if (finding.custom_label) ++custom_counts[*finding.custom_label];
  }
  // Patterns with the same label are counted together, and a tie goes to the label that sorts
  // first. Without custom findings this is end(), and the message names no pattern.
  const auto busiest = std::max_element(custom_counts.begin(), custom_counts.end(),
                                        [](const auto& a, const auto& b) { return a.second < b.second; });
  return cleaned_too_large(limit, busiest != custom_counts.end() ? busiest->first : std::string_view());
}

std::string join_segments(std::string_view text, std::span<const Finding> findings,
                          RedactionMode mode, const TokenKey& token_key) {
  // Measured first: a text of hundreds of megabytes whose placeholders are
  // longer than the values would otherwise hold the old and the doubled
  // buffer at once while it grows.
  std::string joined;
  // The size affects only allocation: were it too small, append would grow the buffer and the text
  // would still be right.
  joined.reserve(cleaned_size(text, findings, mode));
  walk_segments(
      text, findings, mode, token_key, [&](std::string_view plain) { joined.append(plain); },
      [&](const std::string& replacement, FindingType) { joined.append(replacement); });
  return joined;
}

}  // namespace quillet::core
