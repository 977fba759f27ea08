// Finding every sensitive span in a text: the built-in detector table and
// the user's custom patterns, with ordering and overlap removal.
//
// The table and its ten patterns are built once, on first use, by whichever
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

// A match counts only when the validator accepts its text.
using Validator = bool (*)(std::string_view);

// Accepts text holding at least one ASCII digit and one ASCII letter.
bool has_digit_and_letter(std::string_view text);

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

inline constexpr std::size_t DETECTOR_COUNT = 10;

// The ten rows in table order; the order decides ties between equal spans.
extern const Detector DETECTORS[DETECTOR_COUNT];

// Findings of the built-in detectors that the sensitivity allows and of
// every custom pattern, sorted by start (longer first on equal starts) with
// overlaps removed. Custom patterns that fail to compile are skipped
// silently. Never fails.
std::vector<Finding> scan_text(std::string_view text, Sensitivity sensitivity,
                               std::span<const CustomPattern> custom_patterns);

}  // namespace quillet::core
