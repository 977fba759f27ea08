// Well-formed patterns built from the input by a small grammar of the
// dialect, on texts mixing ASCII with non-ASCII letters, digits, marks and
// punctuation: raw bytes rarely get past the parser into nested groups,
// lazy loops and word boundaries, which is where the matchers can differ.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "regex_checks.hpp"

namespace {

constexpr int MAX_DEPTH = 4;

constexpr std::array<std::string_view, 34> LEAVES = {
    "a",      "b",         "x",        " ",       "-",      "\\n",     ".",         "(?s:.)",   "[ab]",
    "[^a]",   "\\w",       "\\W",      "\\d",     "\\s",    "\\b",     "\\B",       "^",        "$",
    "\\A",    "\\z",       "(?m:^)",   "(?m:$)",  "\u00E9", "\u0663",  "\u2014",    "\\pL",     "(?i:k)",
    "(?i:\u00C9)", "(?i)[a-c]", "[^\\W\\d]", "\\x{301}", "",    "(?U:a*)", "[[:punct:]]",
};

constexpr std::array<std::string_view, 14> QUANTIFIERS = {
    "*", "+", "?", "*?", "+?", "??", "{2}", "{0,2}", "{1,3}?", "{2,}", "{0,}?", "{3,5}", "", "",
};

constexpr std::array<std::string_view, 16> TEXT_PIECES = {
    "a", "b", "x", "k", "_", "1", " ", "-", "\n", "\u00E9", "\u0663", "\u2014", "\u00A0", "\u212A", "\u0301", "\u4E2D",
};

class Builder {
 public:
  explicit Builder(FuzzedDataProvider& input) : input_(input) {}

  std::string sequence(int depth) {
    std::string out;
    const int items = input_.ConsumeIntegralInRange(1, 3);
    for (int i = 0; i < items; ++i) out += atom(depth) + std::string(input_.PickValueInArray(QUANTIFIERS));
    if (depth < MAX_DEPTH && input_.ConsumeIntegralInRange(0, 3) == 0) out += "|" + sequence(depth + 1);
    return out;
  }

 private:
  std::string atom(int depth) {
    if (depth >= MAX_DEPTH || input_.ConsumeIntegralInRange(0, 2) > 0) {
      const std::string_view leaf = input_.PickValueInArray(LEAVES);
      // A quantifier may follow; an empty leaf or an inline flag needs a group.
      return leaf.empty() || leaf.starts_with("(?i)") ? "(?:" + std::string(leaf) + ")" : std::string(leaf);
    }
    switch (input_.ConsumeIntegralInRange(0, 2)) {
      case 0: return "(" + sequence(depth + 1) + ")";
      case 1: return "(?:" + sequence(depth + 1) + ")";
      default: return "(?<g" + std::to_string(++groups_) + ">" + sequence(depth + 1) + ")";
    }
  }

  FuzzedDataProvider& input_;
  int groups_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string pattern = Builder(input).sequence(0);
  // Half the texts stay ASCII, where RE2 is exact even for \b and \B.
  const bool ascii_only = input.ConsumeBool();
  std::string text;
  const std::size_t pieces = input.ConsumeIntegralInRange<std::size_t>(0, 24);
  for (std::size_t i = 0; i < pieces; ++i) {
    std::string_view piece = input.PickValueInArray(TEXT_PIECES);
    if (ascii_only && static_cast<unsigned char>(piece[0]) >= 0x80) piece = "a";
    text += piece;
  }
  return quillet::fuzz::check_pattern_on_text(pattern, text);
}
