// Finding every sensitive span in a text: the built-in detector table and
// the user's custom patterns, with ordering and overlap removal.
//
// The tables and their patterns are built once, on first use, by whichever
// thread scans first; afterwards they are read-only and scan_text may run on
// several threads at once.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "quillet/core/types.hpp"

namespace quillet::core {

enum class Confidence : std::uint8_t { Low, Medium, High };

// A built-in pattern, compiled once per process (internal to the engine).
class BuiltinPattern;

// A match counts only when the validator accepts it. It is given the whole
// scanned text and the span [start, end) of the match (or of its group), so
// it may look at what stands around it.
using Validator = bool (*)(std::string_view text, std::size_t start, std::size_t end);

// Accepts text holding at least one ASCII digit and one ASCII letter.
bool has_digit_and_letter(std::string_view text);

// Accepts a run that looks random: letters and digits mixed, enough entropy
// per character, and not an identifier or path made of words, a UUID or a
// placeholder. The validator of the High-Entropy Secret row.
bool looks_random(std::string_view text, std::size_t start, std::size_t end);

// One row of the built-in table.
struct Detector {
  std::string_view label;
  std::string_view description;
  double weight;            // weight in the Leak Score
  std::size_t group;        // capture group that becomes the finding (0 = whole match)
  Validator validator;      // nullptr when there is none
  const BuiltinPattern& regex;
  FindingType type;
  SensitivityLevel min_level;  // lowest level at which the row runs
  Confidence confidence;       // how rarely it fires on harmless text
};

inline constexpr std::size_t DETECTOR_COUNT = 26;

// The rows in table order; the order decides ties between equal spans. The
// first ten are the original detectors; the rest find IPv6 addresses, IBANs,
// phone numbers of every region, credentials in URLs and command lines,
// PGP and PuTTY private keys, values after names ending in key, secrets in
// base64 (encoded tokens, Kubernetes Secrets), and phone
// numbers and SSNs a word before them names.
extern const Detector DETECTORS[DETECTOR_COUNT];

// One provider's token format. Its findings are API_KEY findings that name
// the provider and cover the whole token. Placeholders never count.
struct TokenFormat {
  std::string_view provider;  // "GitHub"
  std::string_view kind;      // "personal access token"
  std::string_view pattern;   // in the scanner's dialect
  SensitivityLevel min_level;  // distinctive prefixes at Low, weaker shapes higher
  Validator validator;        // checksum or structure; nullptr when the format has none
  std::size_t group = 0;      // the token's group (0 = the whole match)
};

// The catalogue of token formats, written from the providers' published formats.
std::span<const TokenFormat> token_formats();

// Findings of the built-in detectors that the sensitivity allows and of
// every custom pattern, sorted by start (longer first on equal starts) with
// overlaps removed. Custom patterns that fail to compile are skipped
// silently. Never fails.
std::vector<Finding> scan_text(std::string_view text, Sensitivity sensitivity,
                               std::span<const CustomPattern> custom_patterns);

}  // namespace quillet::core
