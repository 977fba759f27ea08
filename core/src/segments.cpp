#include "quillet/core/segments.hpp"

#include <unicode/uchar.h>

#include <array>
#include <cstdint>
#include <cstdio>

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
  std::string name;
  for (std::size_t i = first; i < last; ++i) {
    if (chars[i].space) {
      name += '_';
    } else {
      name.append(label.substr(chars[i].pos, chars[i].length));
    }
  }
  return name;
}

// Calls on_plain(stretch) for unchanged text and on_replacement(text, type)
// for each finding, in order, never with an empty plain stretch.
template <class OnPlain, class OnReplacement>
void walk_segments(std::string_view text, std::span<const Finding> findings, RedactionMode mode,
                   OnPlain&& on_plain, OnReplacement&& on_replacement) {
  std::array<std::uint32_t, FINDING_TYPE_COUNT> counters{};
  std::size_t cursor = 0;
  for (const Finding& finding : findings) {
    if (cursor < finding.start) on_plain(text.substr(cursor, finding.start - cursor));
    const std::uint32_t n = ++counters[static_cast<std::size_t>(finding.type)];
    std::string replacement =
        replacement_text(finding, text.substr(finding.start, finding.end - finding.start), mode, n);
    on_replacement(std::move(replacement), finding.type);
    cursor = finding.end;
  }
  if (cursor < text.size()) on_plain(text.substr(cursor));
}

}  // namespace

std::string replacement_text(const Finding& finding, std::string_view value, RedactionMode mode,
                             std::uint32_t number) {
  switch (mode) {
    case RedactionMode::Mask: {
      const std::string name = finding.custom_label ? placeholder_name(*finding.custom_label)
                                                    : std::string(mask_name(finding.type));
      return "[" + name + "_" + std::to_string(number) + "]";
    }
    case RedactionMode::Remove:
      return {};
    case RedactionMode::Tokenize:
      return tokenize_value(value);
  }
  return {};
}

std::string tokenize_value(std::string_view value) {
  std::uint32_t h = 0;  // unsigned arithmetic gives the two's-complement wrap-around
  for (const char b : value) h = h * 31u + static_cast<unsigned char>(b);
  const auto signed_h = static_cast<std::int32_t>(h);
  const std::uint32_t u = signed_h < 0 ? 0u - h : h;
  char hex[16];
  const int digits = std::snprintf(hex, sizeof hex, "%x", u);
  std::string six = digits >= 6 ? std::string(hex, 6) : std::string(static_cast<std::size_t>(6 - digits), '0') + hex;
  return "[TOKEN_" + six + "]";
}

std::vector<Segment> build_segments(std::string_view text, std::span<const Finding> findings,
                                    RedactionMode mode) {
  std::vector<Segment> segments;
  walk_segments(
      text, findings, mode,
      [&](std::string_view plain) { segments.push_back({std::string(plain), false, std::nullopt}); },
      [&](std::string replacement, FindingType type) {
        segments.push_back({std::move(replacement), true, type});
      });
  return segments;
}

std::string join_segments(std::string_view text, std::span<const Finding> findings,
                          RedactionMode mode) {
  std::string joined;
  joined.reserve(text.size());
  walk_segments(
      text, findings, mode, [&](std::string_view plain) { joined.append(plain); },
      [&](const std::string& replacement, FindingType) { joined.append(replacement); });
  return joined;
}

}  // namespace quillet::core
