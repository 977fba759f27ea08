// Pattern and text through the front end and both matchers.
//
// The input is a pattern, a NUL byte, then a text (without a NUL the input
// serves as both). Each run checks that nothing crashes, that every span lies
// in the text and on character boundaries, that asking for fewer groups does
// not change the matches, and that the exact matcher agrees with RE2 wherever
// RE2 is exact: valid UTF-8, and a pattern or text that keeps RE2's ASCII
// word boundaries right.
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

namespace {

namespace rx = quillet::core::regex;

// Keep each input fast: the matchers cost text length times program size.
constexpr std::size_t MAX_PATTERN_BYTES = 256;
constexpr std::size_t MAX_TEXT_BYTES = 2048;
constexpr double MAX_EXPANDED_SIZE = 2000;

// About how many instructions the pattern expands to.
double expanded_size(const rx::Node& node) {
  double children = 0;
  for (const rx::Node& child : node.children) children += expanded_size(child);
  if (node.kind != rx::NodeKind::REPEAT) return children + 1;
  const double copies = node.max == rx::UNBOUNDED ? node.min + 1.0 : static_cast<double>(node.max);
  return copies * children + 1;
}

[[noreturn]] void fail(const char* what, std::string_view pattern, std::string_view text) {
  std::fprintf(stderr, "regex_fuzz: %s\npattern (%zu bytes): %.*s\ntext (%zu bytes)\n", what, pattern.size(),
               static_cast<int>(pattern.size()), pattern.data(), text.size());
  std::abort();
}

using Matches = std::vector<rx::MatchGroups>;

// Offsets where forward decoding starts a character, plus the end.
std::vector<bool> unit_starts(std::string_view text) {
  std::vector<bool> starts(text.size() + 1);
  for (std::size_t at = 0; at < text.size(); at += rx::utf8_length_at(text, at)) starts[at] = true;
  starts[text.size()] = true;
  return starts;
}

void check_spans(const Matches& matches, std::string_view text, const std::vector<bool>& starts,
                 std::string_view pattern) {
  std::size_t previous_end = 0;
  for (const rx::MatchGroups& groups : matches) {
    if (groups.empty() || !groups[0]) fail("a match without its whole span", pattern, text);
    const rx::Span whole = *groups[0];
    if (whole.start < previous_end) fail("matches overlap or go backwards", pattern, text);
    previous_end = whole.end;
    for (const auto& group : groups) {
      if (!group) continue;
      if (group->start > group->end || group->end > text.size()) fail("span outside the text", pattern, text);
      if (!starts[group->start] || !starts[group->end]) fail("span inside a character", pattern, text);
    }
  }
}

Matches collect(const std::function<void(const std::function<void(const rx::MatchGroups&)>&)>& run) {
  Matches matches;
  run([&](const rx::MatchGroups& groups) { matches.push_back(groups); });
  return matches;
}

Matches whole_spans(const Matches& matches) {
  Matches wholes;
  for (const rx::MatchGroups& groups : matches) wholes.push_back({groups.at(0)});
  return wholes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t separator = input.find('\0');
  const std::string_view pattern = input.substr(0, separator);
  const std::string_view text = separator == std::string_view::npos ? input : input.substr(separator + 1);
  if (pattern.size() > MAX_PATTERN_BYTES || text.size() > MAX_TEXT_BYTES) return -1;

  quillet::core::Result<rx::Syntax> syntax = rx::parse(pattern);
  if (!syntax) {
    if (rx::Pattern::compile(pattern).ok()) fail("compiles although the front end refuses it", pattern, text);
    return 0;
  }
  if (expanded_size(syntax->root) > MAX_EXPANDED_SIZE) return -1;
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
  const Matches chosen = collect([&](const auto& on_match) { re.for_each_match(subject, all_groups, on_match); });
  const Matches chosen_whole = collect([&](const auto& on_match) { re.for_each_match(subject, 1, on_match); });

  const bool valid_utf8 = rx::find_invalid_utf8(text) == std::string_view::npos;
  if (valid_utf8) {
    const std::vector<bool> starts = unit_starts(text);
    check_spans(exact, text, starts, pattern);
    check_spans(chosen, text, starts, pattern);
    if (exact != chosen) fail("the exact matcher and RE2 disagree", pattern, text);
  } else {
    // Ill-formed bytes: RE2 reads some sequences ICU rejects, so only the
    // exact matcher's own boundaries are held to account.
    check_spans(exact, text, unit_starts(text), pattern);
  }
  if (whole_spans(chosen) != chosen_whole) fail("asking for fewer groups changed the matches", pattern, text);
  return 0;
}
