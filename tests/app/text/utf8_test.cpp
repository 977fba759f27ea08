#include "app/text/utf8.hpp"

#include <gtest/gtest.h>

namespace quillet {
namespace {

TEST(Utf8, Validity) {
  struct Case {
    std::string bytes;
    bool valid;
  };
  const Case cases[] = {
      {"", true},
      {"plain", true},
      {"Gr\xC3\xBC\xC3\x9F" "e \xE6\x97\xA5 \xF0\x9F\x98\x80", true},
      {"\xC0\xAF", false},           // overlong
      {"\xE0\x80\xAF", false},       // overlong
      {"\xED\xA0\x80", false},       // surrogate
      {"\xF4\x90\x80\x80", false},   // above U+10FFFF
      {"caf\xE9", false},            // Latin-1
      {"\xE6\x97", false},           // cut short
  };
  for (const Case& c : cases) EXPECT_EQ(is_valid_utf8(c.bytes), c.valid) << c.bytes;
}

TEST(Utf8, LossyReplacesEachMaximalBadSequence) {
  const std::string fffd = "\xEF\xBF\xBD";
  EXPECT_EQ(to_utf8_lossy("ok"), "ok");
  EXPECT_EQ(to_utf8_lossy("caf\xE9"), "caf" + fffd);
  EXPECT_EQ(to_utf8_lossy("\xE6\x97x"), fffd + "x");         // one truncated sequence, one mark
  EXPECT_EQ(to_utf8_lossy("\xFF\xFE"), fffd + fffd);          // two bad bytes, two marks
  EXPECT_EQ(to_utf8_lossy("\xED\xA0\x80"), fffd + fffd + fffd);  // a surrogate is no prefix
}

}  // namespace
}  // namespace quillet
