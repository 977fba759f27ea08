#include <gtest/gtest.h>

#include "regex/regex.hpp"

namespace quillet::core::regex {
namespace {

TEST(RegexSubject, FindsNonAsciiWordCharacters) {
  const struct {
    std::string_view text;
    bool expected;
  } cases[] = {
      {"", false},
      {"plain ascii_words 123", false},
      {"na\u00EFve", true},
      {"\u0663", true},            // Nd
      {"e\u0301", true},           // a combining mark
      {"a\u203Fb", true},          // connector punctuation
      {"a \u2013 b\u00A0c", false},  // punctuation and spaces only
      {"\U0001F600", false},       // an emoji is a symbol
      {"\xFF\xFE", false},         // stray bytes
      {"\xFF\u00E9", true},
  };
  for (const auto& row : cases) {
    const Subject subject(row.text);
    EXPECT_EQ(subject.has_non_ascii_word_char(), row.expected) << row.text;
    EXPECT_EQ(subject.has_non_ascii_word_char(), row.expected) << "second call: " << row.text;
  }
}

}  // namespace
}  // namespace quillet::core::regex
