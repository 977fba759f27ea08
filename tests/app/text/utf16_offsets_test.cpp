#include "app/text/utf16_offsets.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillet {
namespace {

struct Case {
  std::string text;
  std::vector<std::pair<std::size_t, std::size_t>> byte_to_unit;
};

TEST(Utf16Offsets, CountsEachCharacterInItsUtf16Units) {
  const std::vector<Case> cases = {
      {"", {{0, 0}, {5, 0}}},
      {"abc", {{0, 0}, {2, 2}, {3, 3}, {9, 3}}},
      // é: two bytes, one unit.
      {"caf\xC3\xA9!", {{3, 3}, {5, 4}, {6, 5}}},
      // €: three bytes, one unit.
      {"\xE2\x82\xAC" "5", {{3, 1}, {4, 2}}},
      // 😀 (U+1F600): four bytes, a surrogate pair of two units.
      {"a\xF0\x9F\x98\x80" "b", {{1, 1}, {5, 3}, {6, 4}}},
  };
  for (const Case& row : cases) {
    const Utf16Offsets utf16(row.text);
    for (const auto& [byte, unit] : row.byte_to_unit) {
      EXPECT_EQ(utf16(byte), unit) << "text " << row.text << " byte " << byte;
    }
  }
}

TEST(Utf16Offsets, AgreesWithAPlainCountAcrossManyCheckpoints) {
  // Characters of every width, so they straddle the checkpoints at every phase.
  std::string text;
  for (int i = 0; i < 200; ++i) text += "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
  const Utf16Offsets utf16(text);
  std::size_t units = 0;
  for (std::size_t byte = 0; byte <= text.size(); ++byte) {
    const unsigned lead = byte < text.size() ? static_cast<unsigned char>(text[byte]) : 0U;
    const bool boundary = byte == text.size() || (lead & 0xC0U) != 0x80U;
    if (!boundary) continue;
    ASSERT_EQ(utf16(byte), units) << "byte " << byte;
    if (byte < text.size()) units += lead >= 0xF0U ? 2 : 1;
  }
}

}  // namespace
}  // namespace quillet
