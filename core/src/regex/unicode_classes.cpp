#include "regex/unicode_classes.hpp"

#include <unicode/uchar.h>
#include <unicode/uniset.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <string>

namespace quillet::core::regex {
namespace {

constexpr std::string_view WORD_PATTERN = "[\\p{L}\\p{M}\\p{Nd}\\p{Pc}]";

// Builds the set an ICU set pattern denotes; null when ICU rejects the
// pattern or the set holds strings (a class matches one code point).
SharedSet build_icu_set(const std::string& pattern) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::UnicodeSet icu_set(icu::UnicodeString::fromUTF8(pattern), status);
  if (U_FAILURE(status) || icu_set.hasStrings()) return nullptr;
  auto set = std::make_shared<CodePointSet>();
  for (int32_t i = 0; i < icu_set.getRangeCount(); ++i) {
    set->add_range(static_cast<char32_t>(icu_set.getRangeStart(i)),
                   static_cast<char32_t>(icu_set.getRangeEnd(i)));
  }
  return set;
}

// Sets are resolved once per process. ICU matches names loosely, so one set
// has endless spellings ("L", " l ", "Letter"): the cache keeps the first
// MAX_CACHED of them, and failed lookups not at all, so patterns typed by
// users cannot grow it without end.
SharedSet cached_icu_set(const std::string& pattern) {
  constexpr std::size_t MAX_CACHED = 512;
  static std::mutex mutex;
  static std::map<std::string, SharedSet, std::less<>> cache;
  std::lock_guard lock(mutex);
  if (auto it = cache.find(pattern); it != cache.end()) return it->second;
  SharedSet set = build_icu_set(pattern);
  if (set && cache.size() < MAX_CACHED) cache.emplace(pattern, set);
  return set;
}

bool is_property_name_char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         c == '_' || c == ' ' || c == '=' || c == '-' || c == '.';
}

}  // namespace

SharedSet digit_set() {
  static const SharedSet set = cached_icu_set("\\p{Nd}");
  return set;
}

SharedSet space_set() {
  static const SharedSet set = cached_icu_set("\\p{White_Space}");
  return set;
}

SharedSet word_set() {
  static const SharedSet set = cached_icu_set(std::string(WORD_PATTERN));
  return set;
}

bool is_word_code_point(char32_t code_point) {
  constexpr uint32_t WORD_MASK = U_GC_L_MASK | U_GC_M_MASK | U_GC_ND_MASK | U_GC_PC_MASK;
  return (U_GET_GC_MASK(static_cast<UChar32>(code_point)) & WORD_MASK) != 0;
}

Result<SharedSet> property_set(std::string_view name) {
  // Only plain names reach ICU, so a name cannot smuggle in set syntax.
  const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), is_property_name_char);
  std::string icu_name = name == "L&" ? std::string("LC") : std::string(name);
  if (plain || name == "L&") {
    if (SharedSet set = cached_icu_set("\\p{" + icu_name + "}")) return set;
  }
  return make_error("unknown property \\p{" + std::string(name) + "}");
}

SharedSet posix_set(std::string_view name) {
  // Unicode-aware, like \d \s \w: [:digit:] is \d, [:space:] is \s, [:word:] is \w.
  static const std::map<std::string_view, std::string_view, std::less<>> patterns = {
      {"alnum", "[\\p{Alphabetic}\\p{Nd}]"},
      {"alpha", "\\p{Alphabetic}"},
      {"ascii", "[\\u0000-\\u007F]"},
      {"blank", "\\p{blank}"},
      {"cntrl", "\\p{Cc}"},
      {"digit", "\\p{Nd}"},
      {"graph", "\\p{graph}"},
      {"lower", "\\p{Lowercase}"},
      {"print", "\\p{print}"},
      {"punct", "[\\p{P}!-/:-@\\[-`\\{-~]"},
      {"space", "\\p{White_Space}"},
      {"upper", "\\p{Uppercase}"},
      {"word", WORD_PATTERN},
      {"xdigit", "\\p{Hex_Digit}"},
  };
  auto it = patterns.find(name);
  return it == patterns.end() ? nullptr : cached_icu_set(std::string(it->second));
}

}  // namespace quillet::core::regex
