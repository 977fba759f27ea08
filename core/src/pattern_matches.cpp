/*
 * Runs one user-defined pattern over a text and collects the byte spans of its groups. The
 * pattern's source and flags are first joined into one expression and compiled; a compile error
 * goes back to the caller, and otherwise the walk over the text fills the result up to a limit.
 */
#include "quillet/core/pattern_matches.hpp"

#include <memory>
#include <utility>

#include "regex/regex.hpp"

namespace quillet::core {

std::string custom_pattern_source(const CustomPattern& custom) {
  // Only the letter i has an effect here; other flag letters are passed over without an error.
  const bool ignore_case = custom.flags && custom.flags->find('i') != std::string::npos;
  return ignore_case ? "(?i)" + custom.pattern : custom.pattern;
}

Result<PatternMatches> find_pattern_matches(const CustomPattern& custom, std::string_view text,
                                            std::size_t max_matches) {
  Result<std::shared_ptr<const regex::Pattern>> compiled =
      regex::Pattern::compile(custom_pattern_source(custom));
  if (!compiled) return make_error(compiled.error());
  const regex::Pattern& pattern = *compiled.value();

  PatternMatches found;
  const std::vector<std::string>& names = pattern.group_names();
  // The first name is dropped but the groups of a match are stored from the first on, so the name
  // at index 0 belongs to the group at index 1.
  found.group_names.assign(names.begin() + (names.empty() ? 0 : 1), names.end());

  const regex::Subject subject(text);
  // The walk cannot be stopped early; past the limit a match is only noted.
  pattern.for_each_match(subject, pattern.capture_count() + 1,
                         [&](const regex::MatchGroups& groups) {
                           // Tested before adding, so a text with exactly max_matches matches is
                           // not marked truncated, and a limit of 0 stores nothing but still
                           // reports that a match exists.
                           if (found.matches.size() == max_matches) {
                             found.truncated = true;
                             return;
                           }
                           PatternMatch& match = found.matches.emplace_back();
                           match.groups.reserve(groups.size());
                           for (const std::optional<regex::Span>& group : groups) {
                             if (group) {
                               match.groups.emplace_back(ByteSpan{group->start, group->end});
                             } else {
                               // A group that took no part keeps an empty slot, or the later
                               // groups would shift away from their names.
                               match.groups.emplace_back(std::nullopt);
                             }
                           }
                         });
  return found;
}

}  // namespace quillet::core
