/*
 * Turns the text of a bracket class into one immutable code point set. The loop in parse_class
 * reads one item at a time through parse_item, which tries a POSIX name first, then an escape,
 * then a plain code point. Items collect in a local set, and the outer negation is applied once,
 * after the closing bracket. A failure is reported through the reader and leaves the caller's
 * result as it was.
 */
#include "regex/class_parser.hpp"

#include <algorithm>
#include <string>

#include "regex/case_fold.hpp"
#include "regex/escape_parser.hpp"

namespace quillet::core::regex {
namespace {

// One item between the brackets: a single code point or a whole set.
struct ClassItem {
  // When true, code_point is unused and negated has yet to be applied to set; otherwise set is
  // null.
  bool is_set = false;
  char32_t code_point = 0;
  SharedSet set;
  bool negated = false;
};

enum class PosixResult { NOT_POSIX, PARSED, FAILED };

// [:name:] or [:^name:]. Text that does not spell one leaves the '[' an
// ordinary member; a well-formed but unknown name is an error.
PosixResult try_posix(PatternReader& reader, ClassItem& out) {
  const std::string_view rest = reader.rest();
  if (!rest.starts_with("[:")) return PosixResult::NOT_POSIX;
  // Searching from 2 keeps the colon of "[:]" from serving as both opener and closer, which would
  // make close - 2 wrap around.
  const std::size_t close = rest.find(":]", 2);
  if (close == std::string_view::npos) return PosixResult::NOT_POSIX;
  std::string_view name = rest.substr(2, close - 2);
  const bool negated = name.starts_with('^');
  if (negated) name.remove_prefix(1);
  const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  });
  // Nothing has been consumed yet, so the caller can read the '[' again as a plain member.
  if (!plain) return PosixResult::NOT_POSIX;
  SharedSet set = posix_set(name);
  if (!set) {
    reader.fail("unknown POSIX class [:" + std::string(name) + ":]");
    return PosixResult::FAILED;
  }
  // For "[:^alpha:]" close is 8, so 10 characters are skipped.
  reader.skip(close + 2);
  out = ClassItem{true, 0, std::move(set), negated};
  return PosixResult::PARSED;
}

bool parse_item(PatternReader& reader, ClassItem& out) {
  switch (try_posix(reader, out)) {
    case PosixResult::PARSED: return true;
    case PosixResult::FAILED: return false;
    case PosixResult::NOT_POSIX: break;
  }
  if (reader.peek() != '\\') {
    out = ClassItem{false, reader.next_code_point(), nullptr, false};
    return true;
  }
  Escape escape;
  if (!parse_escape(reader, /*in_class=*/true, escape)) return false;
  if (escape.kind == Escape::Kind::SET) {
    out = ClassItem{true, 0, std::move(escape.set), escape.negated};
  } else {
    out = ClassItem{false, escape.code_point, nullptr, false};
  }
  return true;
}

}  // namespace

SharedSet resolve_set(const SharedSet& positive, bool negated, bool case_insensitive) {
  if (!case_insensitive && !negated) return positive;
  CodePointSet set = case_insensitive ? close_over_case(*positive) : *positive;
  if (negated) set = set.complement();
  return std::make_shared<const CodePointSet>(std::move(set));
}

bool parse_class(PatternReader& reader, bool case_insensitive, SharedSet& out) {
  const std::size_t start = reader.offset();
  reader.skip(1);
  const bool negated = reader.consume('^');
  CodePointSet members;
  bool first = true;
  for (;;) {
    if (reader.at_end()) return reader.fail_at(start, "missing ] to close the class");
    // A ']' right after '[' or '[^' is a member, not the end.
    if (!first && reader.consume(']')) break;
    first = false;
    const std::size_t item_start = reader.offset();
    ClassItem item;
    if (!parse_item(reader, item)) return false;
    // A negated set is folded before it is complemented, so folding the whole class later cannot
    // bring back what it excluded.
    if (item.is_set) {
      // "[\w-.]": after a set a '-' cannot start a range and is a member.
      // Positive items are folded with the whole class below.
      members.add_set(*resolve_set(item.set, item.negated, case_insensitive && item.negated));
      continue;
    }
    char32_t last = item.code_point;
    // In "[a-]" the '-' is a member. With nothing after it, as in "[a-", it is left for the next
    // pass, and the loop then reports the missing bracket.
    if (reader.peek() == '-' && reader.peek(1) != ']' && !reader.rest().substr(1).empty()) {
      reader.skip(1);
      ClassItem upper;
      if (!parse_item(reader, upper)) return false;
      if (upper.is_set) return reader.fail_at(item_start, "bad class range: a range ends at a set");
      if (upper.code_point < item.code_point) {
        return reader.fail_at(item_start, "bad class range: the ends are out of order");
      }
      last = upper.code_point;
    }
    members.add_range(item.code_point, last);
  }
  // Complementing first would undo the exclusion: for (?i)[^a] the complement still holds 'A', and
  // folding would then bring 'a' back.
  if (case_insensitive) members = close_over_case(members);
  if (negated) members = members.complement();
  out = std::make_shared<const CodePointSet>(std::move(members));
  return true;
}

}  // namespace quillet::core::regex
