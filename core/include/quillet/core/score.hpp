// The Leak Score: 0 to 100, higher is safer, 100 when nothing was found.
#pragma once

#include <cstdint>
#include <span>

#include "quillet/core/types.hpp"

namespace quillet::core {

// The worst type counts in full, every other type found for a quarter of its
// weight, and every finding of a type beyond its first costs 3 more.
std::uint8_t leak_score(std::span<const Finding> findings);

// The weight of a finding type: the weight of its first detector row, 35 for CUSTOM.
double finding_weight(FindingType type);

}  // namespace quillet::core
