/*
 * Scores findings from 100 (none) down to 0 by subtracting a penalty built from the count and
 * weight of each type present.
 */
#include "quillet/core/score.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "quillet/core/detect.hpp"

namespace quillet::core {
namespace {
constexpr double CUSTOM_WEIGHT = 35;
constexpr double REPEAT_CHARGE = 3;
constexpr double SECONDARY_FACTOR = 0.25;
}  // namespace

double finding_weight(FindingType type) {
  for (const Detector& detector : DETECTORS) {
    if (detector.type == type) return detector.weight;
  }
  // Types without a row in DETECTORS end here; with several rows, the first one's weight counts.
  return CUSTOM_WEIGHT;
}

std::uint8_t leak_score(std::span<const Finding> findings) {
  if (findings.empty()) return 100;

  std::array<std::uint32_t, FINDING_TYPE_COUNT> counts{};
  for (const Finding& finding : findings) ++counts[static_cast<std::size_t>(finding.type)];

  struct Entry {
    std::uint32_t count;
    double weight;
  };
  std::vector<Entry> entries;
  for (std::size_t t = 0; t < FINDING_TYPE_COUNT; ++t) {
    if (counts[t] > 0) entries.push_back({counts[t], finding_weight(static_cast<FindingType>(t))});
  }
  // Heaviest first, because only entry 0 is charged its full weight below.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return a.weight > b.weight; });

  double penalty = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Weights 40 and 20 with counts 3 and 1 cost 40 + 2 * 3 + 0.25 * 20 = 51, leaving 49.
    const double repeats = (entries[i].count - 1.0) * REPEAT_CHARGE;
    penalty += repeats + (i == 0 ? entries[i].weight : SECONDARY_FACTOR * entries[i].weight);
  }
  const double score = std::clamp(100.0 - penalty, 0.0, 100.0);
  return static_cast<std::uint8_t>(std::floor(score + 0.5));  // halves round up
}

}  // namespace quillet::core
