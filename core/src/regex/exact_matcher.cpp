/*
 * Decides whether a text needs the exact matcher and walks its matches one search at a time. A
 * single ExactVm serves all searches of a walk, so the dead ends it learns after one match speed
 * up the next.
 */
#include "regex/exact_matcher.hpp"

#include <algorithm>
#include <optional>
#include <vector>

#include "regex/exact_vm.hpp"
#include "regex/text_units.hpp"
#include "regex/utf8.hpp"

namespace quillet::core::regex {

bool needs_exact_matcher(const ExactProgram& program, const Subject& subject) {
  if (!program.uses_word_boundary) return false;
  if (subject.has_non_ascii_word_char()) return true;
  if (!program.uses_not_word_boundary) return false;
  const std::string_view text = subject.text();
  return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

void for_each_exact_match(const ExactProgram& program, std::string_view text, std::size_t groups,
                          const std::function<void(const MatchGroups&)>& on_match,
                          const MatchEnds* ends) {
  groups = std::clamp<std::size_t>(groups, 1, program.capture_count + 1);
  // Two slots per group; the VM skips SAVEs into later ones.
  ExactVm vm(program, 2 * groups);
  std::vector<std::size_t> slots(2 * groups);
  MatchGroups match(groups);
  std::size_t pos = 0;
  std::optional<std::size_t> previous_end;
  // An empty match at the very end counts, hence <=.
  while (pos <= text.size()) {
    if (!vm.search(text, pos, slots, ends)) break;
    for (std::size_t i = 0; i < groups; ++i) {
      if (slots[2 * i] == NO_POSITION || slots[2 * i + 1] == NO_POSITION) {
        // `match` is reused between rounds; without the reset an unused group would keep its
        // previous span.
        match[i].reset();
      } else {
        match[i] = Span{slots[2 * i], slots[2 * i + 1]};
      }
    }
    pos = report_and_step(text, match, previous_end, on_match);
  }
}

}  // namespace quillet::core::regex
