// Unicode \d \s \w, their negations, and (?i) with simple case folding.
#include <gtest/gtest.h>

#include "regex_test_support.hpp"

namespace quillet::core::regex {
namespace {

using test_support::match_spans;

// Whether `pattern` matches all of `text` (one character, usually).
struct CharacterCase {
  std::string_view pattern;
  std::string_view text;
  bool matches;
};

void expect_characters(const std::vector<CharacterCase>& cases) {
  for (const CharacterCase& row : cases) {
    const std::vector<Span> expected =
        row.matches ? std::vector<Span>{{0, row.text.size()}} : std::vector<Span>{};
    EXPECT_EQ(match_spans(row.pattern, row.text), expected)
        << "pattern: " << row.pattern << "\ntext: " << row.text;
  }
}

TEST(RegexUnicodeClasses, DigitIsDecimalNumber) {
  expect_characters({
      {"\\d", "7", true},
      {"\\d", "\u0663", true},   // ARABIC-INDIC DIGIT THREE
      {"\\d", "\uFF11", true},   // FULLWIDTH DIGIT ONE
      {"\\d", "\u00B2", false},  // SUPERSCRIPT TWO is No, not Nd
      {"\\d", "\u216B", false},  // ROMAN NUMERAL TWELVE is Nl
      {"\\D", "\u0663", false},
      {"\\D", "x", true},
      {"[\\D]", "\u0663", false},
      {"[^\\d]", "\u0663", false},
      {"[^\\D]", "\u0663", true},
  });
}

TEST(RegexUnicodeClasses, SpaceIsWhiteSpace) {
  expect_characters({
      {"\\s", " ", true},
      {"\\s", "\v", true},
      {"\\s", "\u0085", true},   // NEXT LINE
      {"\\s", "\u00A0", true},   // NO-BREAK SPACE
      {"\\s", "\u2003", true},   // EM SPACE
      {"\\s", "\u2028", true},   // LINE SEPARATOR
      {"\\s", "\u3000", true},   // IDEOGRAPHIC SPACE
      {"\\s", "\u200B", false},  // ZERO WIDTH SPACE is not White_Space
      {"\\s", "\uFEFF", false},
      {"\\S", "\u00A0", false},
      {"\\S", "\u200B", true},
      {"[\\S]", "\u2003", false},
      {"[^\\s]", "\u2003", false},
      {"[^\\S]", "\u2003", true},
  });
}

TEST(RegexUnicodeClasses, WordIsLettersMarksDigitsAndConnectors) {
  expect_characters({
      {"\\w", "\u00E9", true},   // é
      {"\\w", "\u4E2D", true},   // a Han ideograph
      {"\\w", "\u0301", true},   // COMBINING ACUTE ACCENT (Mn)
      {"\\w", "\u0663", true},   // Nd
      {"\\w", "_", true},
      {"\\w", "\u203F", true},   // UNDERTIE (Pc)
      {"\\w", "\u00B2", false},  // No
      {"\\w", "-", false},
      {"\\w", "\u2013", false},  // EN DASH
      {"\\w", "\u200D", false},  // ZERO WIDTH JOINER (Cf)
      {"\\W", "\u00E9", false},
      {"\\W", "\u2013", true},
      {"[\\W]", "\u00E9", false},
      {"[^\\w]", "\u00E9", false},
      {"[^\\W]", "\u00E9", true},
  });
}

TEST(RegexUnicodeClasses, NegatedClassesCombineComplements) {
  // [^\W\d]: word characters that are not digits.
  EXPECT_EQ(match_spans("[^\\W\\d]+", "ab12\u00E9_\u0663x"), (std::vector<Span>{{0, 2}, {4, 7}, {9, 10}}));
  // [\W\d]: either a non-word character or a digit.
  EXPECT_EQ(match_spans("[\\W\\d]+", "a1-\u0663b"), (std::vector<Span>{{1, 5}}));
  EXPECT_EQ(match_spans("[\\s\\S]+", "a\n\u00E9"), (std::vector<Span>{{0, 4}}));
}

TEST(RegexCaseFolding, LiteralsMatchTheirWholeOrbit) {
  expect_characters({
      {"(?i)k", "K", true},
      {"(?i)k", "\u212A", true},  // KELVIN SIGN
      {"(?i)K", "\u212A", true},
      {"(?i)\u212A", "k", true},
      {"k", "\u212A", false},
      {"(?i)s", "\u017F", true},  // LATIN SMALL LETTER LONG S
      {"(?i)\u03C3", "\u03A3", true},  // σ, Σ
      {"(?i)\u03C3", "\u03C2", true},  // σ, final ς
      {"(?i)\u00E9", "\u00C9", true},
      {"(?i)\\x{e9}", "\u00C9", true},
      {"(?i)\u01C5", "\u01C4", true},  // title case ǅ and upper case Ǆ
      {"(?i)\u01C5", "\u01C6", true},
      {"(?i)\u00DF", "\u1E9E", true},  // ß, ẞ
      {"(?i)\u00DF", "ss", false},     // simple folding only: no multi-character folds
      {"(?i)i", "\u0130", false},      // İ has no simple folding
      {"(?i)i", "\u0131", false},
      {"(?i)1", "1", true},
  });
}

TEST(RegexCaseFolding, ClassesFoldBeforeNegation) {
  expect_characters({
      {"(?i)[^a]", "A", false},
      {"(?i)[^a]", "a", false},
      {"(?i)[^a]", "b", true},
      {"(?i)[^k]", "\u212A", false},
      {"(?i)[k]", "\u212A", true},
      {"(?i)[a-z]", "\u212A", true},
      {"(?i)[a-z]", "Q", true},
      {"[a-z]", "Q", false},
      {"(?i)[A-Z]", "\u017F", true},
      {"(?i)\\p{Lu}", "a", true},
      {"(?i)\\P{Lu}", "a", false},
      {"(?i)[^\\p{Lu}]", "a", false},
      {"(?i)[\\P{Lu}]", "a", false},
      {"(?i)[^\\W]", "K", true},
      {"(?i)[[:upper:]]", "q", true},
  });
}

TEST(RegexCaseFolding, CaseInsensitiveWordsKeepByteOffsets) {
  EXPECT_EQ(match_spans("(?i)stra\u00DFe", "STRA\u1E9EE strasse Stra\u00DFe"),
            (std::vector<Span>{{0, 8}, {17, 24}}));
  EXPECT_EQ(match_spans("(?i)kelvin", "\u212Aelvin KELVIN"), (std::vector<Span>{{0, 8}, {9, 15}}));
}

}  // namespace
}  // namespace quillet::core::regex
