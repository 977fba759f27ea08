// Secrets written after a keyword in the syntaxes of many languages and
// configuration formats, encoded secrets, and values after a keyword that
// are not secrets. Shared by the detection tests and the recall benchmark.
// Every value here was made up for these cases.
#pragma once

#include <span>
#include <string>

namespace quillet::testing {

struct KeywordCase {
  const char* syntax;   // what the row shows: "Go :=", "XML element"
  std::string text;     // the text scanned
  std::string value;    // the secret, which a finding must cover whole
  std::string keyword;  // text before the value that no finding may cover ("" = none)
};

// A secret in each syntax; the value must be found whole at the default
// sensitivity and the keyword left as it is.
std::span<const KeywordCase> keyword_secret_cases();

// Values after a keyword that are not secrets: placeholders, templates,
// code, words, a setting's state. None may be reported at the default
// sensitivity.
std::span<const std::string> keyword_near_misses();

}  // namespace quillet::testing
