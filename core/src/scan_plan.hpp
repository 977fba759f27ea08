// Everything scan_text runs for the built-in detection, compiled once per
// process: the token catalogue's patterns and the detector table's, in the
// order their findings are appended, and the prefilter set over all of them.
#pragma once

#include <string_view>
#include <vector>

#include "quillet/core/detect.hpp"
#include "regex/pattern_set.hpp"

namespace quillet::core {

struct PlannedPattern {
  const regex::Pattern* pattern;
  FindingType type;
  std::size_t group;
  Validator validator;
  SensitivityLevel min_level;
  std::string_view provider;  // set for the catalogue's rows
};

struct ScanPlan {
  // Catalogue rows first, so that on identical spans the finding that names
  // its provider is kept; then the detector rows in table order.
  std::vector<PlannedPattern> rows;
  regex::PatternSet set;  // over rows, same indices
};

// Built on first use by whichever thread asks first; read-only afterwards.
const ScanPlan& scan_plan();

}  // namespace quillet::core
