// The commands' result records and their JSON forms (keys in declared order).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/commands/json.hpp"
#include "quillet/core/types.hpp"

namespace quillet {

struct SanitizeResult {
  std::string sanitized;
  std::vector<core::Finding> findings;
  std::uint8_t leak_score = 100;
};

struct ScanResult {
  std::vector<core::Finding> findings;
  std::uint8_t leak_score = 100;
};

Json to_json(const SanitizeResult& result);
Json to_json(const ScanResult& result);

}  // namespace quillet
