/*
 * Compiles the token formats, gathers them with the detectors' patterns into one ordered list of
 * rows, and builds the prefilter set over that list. A token format that does not compile aborts
 * the process, so no caller sees a partial plan.
 */
#include "scan_plan.hpp"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "builtin_pattern.hpp"
#include "builtin_prefilter.hpp"
#include "regex/regex.hpp"

namespace quillet::core {
namespace {

ScanPlan build_plan() {
  ScanPlan plan;
  // The catalogue's compiled patterns live as long as the process.
  static std::vector<std::shared_ptr<const regex::Pattern>> catalogue;
  for (const TokenFormat& format : token_formats()) {
    auto result = regex::Pattern::compile(format.pattern, regex::Pattern::Build::OnFirstMatch);
    if (!result.ok()) {
      std::fprintf(stderr, "quillet: token format failed to compile: %s: %.*s\n",
                   result.error().c_str(), static_cast<int>(format.pattern.size()),
                   format.pattern.data());
      std::abort();
    }
    catalogue.push_back(std::move(result.value()));
    // The row holds a raw pointer that catalogue's shared_ptr keeps alive; when the vector grows,
    // only the shared_ptrs move, not the patterns.
    plan.rows.push_back({catalogue.back().get(), FindingType::API_KEY, format.group, format.validator,
                         format.min_level, format.provider});
  }
  for (const Detector& detector : DETECTORS) {
    plan.rows.push_back({&detector.regex.compiled(), detector.type, detector.group, detector.validator,
                         detector.min_level, {}});
  }
  std::vector<const regex::Pattern*> patterns;
  for (const PlannedPattern& row : plan.rows) patterns.push_back(row.pattern);
  plan.set = regex::PatternSet::build(patterns, builtin_prefilter_database());
  return plan;
}

}  // namespace

const ScanPlan& scan_plan() {
  // Initialising a function-local static is thread-safe: callers that arrive during the build wait
  // for it.
  static const ScanPlan plan = build_plan();
  return plan;
}

}  // namespace quillet::core
