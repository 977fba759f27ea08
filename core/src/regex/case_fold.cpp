#include "regex/case_fold.hpp"

#include <unicode/uchar.h>

#include <algorithm>
#include <map>
#include <vector>

namespace quillet::core::regex {
namespace {

struct CaseFoldTable {
  std::vector<char32_t> members;       // every code point that has an orbit, sorted
  std::vector<std::size_t> orbit_of;   // parallel to members
  std::vector<std::vector<char32_t>> orbits;
};

CaseFoldTable build_table() {
  // A full scan takes a few milliseconds, once per process; ICU's own
  // case-closure would follow full folding, not the simple folding (?i) uses.
  std::map<char32_t, std::vector<char32_t>> by_folding;
  for (UChar32 c = 0; c <= static_cast<UChar32>(MAX_CODE_POINT); ++c) {
    const UChar32 folded = u_foldCase(c, U_FOLD_CASE_DEFAULT);
    if (folded != c) by_folding[static_cast<char32_t>(folded)].push_back(static_cast<char32_t>(c));
  }
  CaseFoldTable table;
  std::vector<std::pair<char32_t, std::size_t>> index;
  for (auto& [folded, sources] : by_folding) {
    std::vector<char32_t> orbit = sources;
    orbit.push_back(folded);
    std::sort(orbit.begin(), orbit.end());
    for (char32_t member : orbit) index.emplace_back(member, table.orbits.size());
    table.orbits.push_back(std::move(orbit));
  }
  std::sort(index.begin(), index.end());
  for (const auto& [member, orbit] : index) {
    table.members.push_back(member);
    table.orbit_of.push_back(orbit);
  }
  return table;
}

const CaseFoldTable& table() {
  static const CaseFoldTable instance = build_table();
  return instance;
}

}  // namespace

std::span<const char32_t> case_orbit(char32_t code_point) {
  const CaseFoldTable& t = table();
  auto it = std::lower_bound(t.members.begin(), t.members.end(), code_point);
  if (it == t.members.end() || *it != code_point) return {};
  return t.orbits[t.orbit_of[static_cast<std::size_t>(it - t.members.begin())]];
}

CodePointSet close_over_case(const CodePointSet& set) {
  std::vector<char32_t> added;
  for (const std::vector<char32_t>& orbit : table().orbits) {
    const bool touched = std::any_of(orbit.begin(), orbit.end(),
                                     [&](char32_t member) { return set.contains(member); });
    if (touched) added.insert(added.end(), orbit.begin(), orbit.end());
  }
  // Adding in order keeps each insertion at the end of the range list.
  std::sort(added.begin(), added.end());
  CodePointSet extra;
  for (char32_t code_point : added) extra.add(code_point);
  CodePointSet closed = set;
  closed.add_set(extra);
  return closed;
}

}  // namespace quillet::core::regex
