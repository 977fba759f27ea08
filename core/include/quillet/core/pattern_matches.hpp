// One custom pattern tried on one text exactly as the scanner runs it: the
// same source, the same compiler, the same find-all walk. The Regex
// Builder's live test answers with this, so what it shows is what a scan
// will find, and a pattern the scanner skips shows the compiler's reason.
//
// Pure and stateless; safe to call from several threads at once. Matching
// is linear in the text, so the only limits needed are on what the caller
// sends and on how many matches come back.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quillet/core/result.hpp"
#include "quillet/core/types.hpp"

namespace quillet::core {

// A half-open UTF-8 byte span into the text.
struct ByteSpan {
  std::size_t start = 0;
  std::size_t end = 0;
  friend bool operator==(const ByteSpan&, const ByteSpan&) = default;
};

struct PatternMatch {
  // [0] the whole match, [i] capture group i; nullopt when the group took
  // no part in the match.
  std::vector<std::optional<ByteSpan>> groups;
};

struct PatternMatches {
  // [i] the name of capture group i + 1, empty when the group is unnamed.
  std::vector<std::string> group_names;
  std::vector<PatternMatch> matches;  // in find-all order
  bool truncated = false;             // more matches followed the last one kept
};

// What the scanner compiles for a custom pattern: "(?i)" in front of the
// pattern when its flags hold an "i"; every other flag letter is ignored.
std::string custom_pattern_source(const CustomPattern& custom);

// The first `max_matches` matches of `custom` in `text`, in the scanner's
// find-all order. Fails with the compiler's own message (the reason a scan
// skips the pattern) when the pattern does not compile.
Result<PatternMatches> find_pattern_matches(const CustomPattern& custom, std::string_view text,
                                            std::size_t max_matches);

}  // namespace quillet::core
