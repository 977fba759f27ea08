// The checks every regex fuzz target runs on one pattern and one text:
// nothing crashes, every span lies in the text and on character boundaries,
// asking for fewer groups does not change the matches, and the exact matcher
// agrees with RE2 wherever RE2 is exact: valid UTF-8, a pattern or text that
// keeps RE2's ASCII word boundaries right, and no unbounded repeat of
// something that can match empty (there RE2's priorities shift with where
// capture groups sit, while the exact matcher keeps the backtracking order).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "regex/exact_compiler.hpp"
#include "regex/exact_matcher.hpp"
#include "regex/parser.hpp"
#include "regex/regex.hpp"
#include "regex/utf8.hpp"

namespace quillet::fuzz {

namespace rx = quillet::core::regex;

// Keep each input fast: the matchers cost text length times program size.
inline constexpr std::size_t MAX_PATTERN_BYTES = 256;
inline constexpr std::size_t MAX_TEXT_BYTES = 2048;
inline constexpr double MAX_EXPANDED_SIZE = 2000;
// RE2 spells every copy of a class out as UTF-8 byte ranges, about two
// instructions per code point range, and builds its program twice (forward
// and reverse): a few copies of \pL cost milliseconds to compile.
inline constexpr double MAX_RE2_SIZE = 6000;

// About how many instructions the pattern expands to, counting each class as
// `class_weight(set)` instructions.
template <typename ClassWeight>
double expanded_size(const rx::Node& node, const ClassWeight& class_weight) {
  double children = 0;
  for (const rx::Node& child : node.children) children += expanded_size(child, class_weight);
  if (node.kind == rx::NodeKind::CLASS) return class_weight(*node.set);
  if (node.kind != rx::NodeKind::REPEAT) return children + 1;
  const double copies = node.max == rx::UNBOUNDED ? node.min + 1.0 : static_cast<double>(node.max);
  return copies * children + 1;
}

inline bool too_slow_to_run(const rx::Node& root) {
  const auto one = [](const rx::CodePointSet&) { return 1.0; };
  const auto utf8_ranges = [](const rx::CodePointSet& set) {
    return 1.0 + 2.0 * static_cast<double>(set.ranges().size());
  };
  return expanded_size(root, one) > MAX_EXPANDED_SIZE ||
         expanded_size(root, utf8_ranges) > MAX_RE2_SIZE;
}

inline bool has_empty_loop(const rx::Node& node) {
  if (node.kind == rx::NodeKind::REPEAT && node.max == rx::UNBOUNDED &&
      rx::can_match_empty(node.children[0])) {
    return true;
  }
  for (const rx::Node& child : node.children) {
    if (has_empty_loop(child)) return true;
  }
  return false;
}

[[noreturn]] inline void fail(const char* what, std::string_view pattern, std::string_view text) {
  std::fprintf(stderr, "regex fuzz: %s\npattern (%zu bytes): %.*s\ntext (%zu bytes)\n", what,
               pattern.size(), static_cast<int>(pattern.size()), pattern.data(), text.size());
  std::abort();
}

using Matches = std::vector<rx::MatchGroups>;

// Offsets where forward decoding starts a character, plus the end.
inline std::vector<bool> unit_starts(std::string_view text) {
  std::vector<bool> starts(text.size() + 1);
  for (std::size_t at = 0; at < text.size(); at += rx::utf8_length_at(text, at)) starts[at] = true;
  starts[text.size()] = true;
  return starts;
}

inline void check_spans(const Matches& matches, std::string_view text,
                        const std::vector<bool>& starts, std::string_view pattern) {
  std::size_t previous_end = 0;
  for (const rx::MatchGroups& groups : matches) {
    if (groups.empty() || !groups[0]) fail("a match without its whole span", pattern, text);
    const rx::Span whole = *groups[0];
    if (whole.start < previous_end) fail("matches overlap or go backwards", pattern, text);
    previous_end = whole.end;
    for (const auto& group : groups) {
      if (!group) continue;
      if (group->start > group->end || group->end > text.size())
        fail("span outside the text", pattern, text);
      if (!starts[group->start] || !starts[group->end])
        fail("span inside a character", pattern, text);
    }
  }
}

inline Matches collect(
    const std::function<void(const std::function<void(const rx::MatchGroups&)>&)>& run) {
  Matches matches;
  run([&](const rx::MatchGroups& groups) { matches.push_back(groups); });
  return matches;
}

inline Matches whole_spans(const Matches& matches) {
  Matches wholes;
  for (const rx::MatchGroups& groups : matches) wholes.push_back({groups.at(0)});
  return wholes;
}

// Runs the checks and aborts on a failure; -1 when the input is too big to
// run fast, which libFuzzer then leaves out of the corpus.
inline int check_pattern_on_text(std::string_view pattern, std::string_view text) {
  if (pattern.size() > MAX_PATTERN_BYTES || text.size() > MAX_TEXT_BYTES) return -1;

  quillet::core::Result<rx::Syntax> syntax = rx::parse(pattern);
  if (!syntax) {
    if (rx::Pattern::compile(pattern).ok())
      fail("compiles although the front end refuses it", pattern, text);
    return 0;
  }
  if (too_slow_to_run(syntax->root)) return -1;
  quillet::core::Result<rx::ExactProgram> program = rx::compile_exact(*syntax);
  if (!program) fail("no exact program for a small pattern", pattern, text);
  auto compiled = rx::Pattern::compile(pattern);
  if (!compiled) return 0;  // RE2 may still refuse what it cannot build
  const rx::Pattern& re = *compiled.value();
  const std::size_t all_groups = syntax->capture_count + 1;
  if (re.capture_count() != syntax->capture_count) fail("group counts differ", pattern, text);

  const rx::Subject subject(text);
  const Matches exact = collect([&](const auto& on_match) {
    rx::for_each_exact_match(*program, text, all_groups, on_match);
  });
  const Matches chosen =
      collect([&](const auto& on_match) { re.for_each_match(subject, all_groups, on_match); });
  const Matches chosen_whole =
      collect([&](const auto& on_match) { re.for_each_match(subject, 1, on_match); });

  const bool valid_utf8 = rx::find_invalid_utf8(text) == std::string_view::npos;
  if (valid_utf8) {
    const std::vector<bool> starts = unit_starts(text);
    check_spans(exact, text, starts, pattern);
    check_spans(chosen, text, starts, pattern);
    if (!has_empty_loop(syntax->root) && exact != chosen)
      fail("the exact matcher and RE2 disagree", pattern, text);
  } else {
    // Ill-formed bytes: RE2 reads some sequences ICU rejects, so only the
    // exact matcher's own boundaries are held to account.
    check_spans(exact, text, unit_starts(text), pattern);
  }
  if (whole_spans(chosen) != chosen_whole)
    fail("asking for fewer groups changed the matches", pattern, text);
  return 0;
}

}  // namespace quillet::fuzz
