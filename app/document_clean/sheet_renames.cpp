/*
 * Builds the list of old and new sheet names once, in the constructor, then answers lookups and
 * rewrites formulas from it. A name the cleaner alters is stripped of forbidden characters,
 * shortened, and numbered when already taken. Formulas are not parsed: a reference is found as the
 * name followed by an exclamation mark.
 */
#include "app/document_clean/sheet_renames.hpp"

#include <algorithm>

namespace quillet {
namespace {

constexpr std::size_t MAX_SHEET_NAME = 31;

bool is_name_char(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 0x80 || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '.';
}

std::string valid_sheet_name(std::string_view cleaned) {
  std::string name;
  for (const char c : cleaned) {
    if (std::string_view("[]:*?/\\").find(c) == std::string_view::npos) name += c;
  }
  if (name.size() > MAX_SHEET_NAME) {
    // If byte 31 is a UTF-8 continuation byte, the cut moves back to that character's first byte,
    // dropping the character whole.
    std::size_t cut = MAX_SHEET_NAME;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;  // a whole character
    name.resize(cut);
  }
  // A name may not start or end with an apostrophe.
  while (!name.empty() && name.front() == '\'') name.erase(0, 1);
  while (!name.empty() && name.back() == '\'') name.pop_back();
  return name.empty() ? "Sheet" : name;
}

// An apostrophe inside the name is doubled, so Bob's becomes 'Bob''s'.
std::string quoted(std::string_view name) {
  std::string out = "'";
  for (const char c : name) {
    out += c;
    if (c == '\'') out += '\'';
  }
  return out + "'";
}

bool plain_name(std::string_view name) { return std::all_of(name.begin(), name.end(), is_name_char); }

}  // namespace

SheetRenames::SheetRenames(const std::vector<std::string>& names, TextCleaner& cleaner) {
  // Starts with all the original names, so a new name cannot equal that of a sheet later in the
  // list.
  std::vector<std::string> taken(names.begin(), names.end());
  for (const std::string& name : names) {
    const std::string cleaned = cleaner.clean(name, "sheet name");
    if (cleaned == name) continue;
    std::string base = valid_sheet_name(cleaned);
    std::string fresh = base;
    for (int n = 2; std::find(taken.begin(), taken.end(), fresh) != taken.end(); ++n) {
      const std::string suffix = " (" + std::to_string(n) + ")";
      // The suffix stays whole and the base gives way: " (2)" takes 4 bytes, leaving at most 27
      // for the base.
      fresh = base.substr(0, MAX_SHEET_NAME - std::min(MAX_SHEET_NAME, suffix.size())) + suffix;
    }
    taken.push_back(fresh);
    renames_.emplace_back(name, fresh);
  }
}

const std::string* SheetRenames::renamed(std::string_view name) const {
  for (const auto& [old_name, new_name] : renames_) {
    if (old_name == name) return &new_name;
  }
  return nullptr;
}

std::string SheetRenames::apply(std::string_view formula) const {
  std::string out(formula);
  for (const auto& [old_name, new_name] : renames_) {
    const std::string replacement = quoted(new_name) + "!";
    // Quoted references, also as the end of a 3-D range ('a:old'!A1 is rare and left).
    for (const std::string& reference : {quoted(old_name) + "!", plain_name(old_name) ? old_name + "!" : std::string()}) {
      // A name with a space, for example, has no bare form to look for.
      if (reference.empty()) continue;
      std::size_t at = 0;
      while ((at = out.find(reference, at)) != std::string::npos) {
        const bool bare = reference.front() != '\'';
        // A bare name must not be the tail of a longer name ("xold!A1").
        if (bare && at > 0 && (is_name_char(out[at - 1]) || out[at - 1] == '\'')) {
          at += reference.size();
          continue;
        }
        out.replace(at, reference.size(), replacement);
        // Resuming after the inserted text keeps a new name that contains the old reference from
        // matching again endlessly.
        at += replacement.size();
      }
    }
  }
  return out;
}

}  // namespace quillet
