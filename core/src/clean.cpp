/*
 * Scans a text once and uses that one list of findings for the size check, the redacted text and
 * the score.
 */
#include "quillet/core/clean.hpp"

#include "quillet/core/detect.hpp"
#include "quillet/core/score.hpp"
#include "quillet/core/segments.hpp"

namespace quillet::core {

Result<CleanResult> clean_text(std::string_view text, Sensitivity sensitivity, RedactionMode mode,
                       std::span<const CustomPattern> custom_patterns, const TokenKey& token_key) {
  CleanResult result;
  result.findings = scan_text(text, sensitivity, custom_patterns);
  // Comes before the joining, so a reported problem ends the call before the output is built.
  if (auto problem = cleaned_size_problem(text, result.findings, mode)) return make_error(*problem);
  result.sanitized = join_segments(text, result.findings, mode, token_key);
  result.leak_score = leak_score(result.findings);
  return result;
}

}  // namespace quillet::core
