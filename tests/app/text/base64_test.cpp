/*
 * Checks that base64 encoding and decoding undo each other, that the decoder tolerates line
 * breaks, spaces and left-out padding, and that it refuses malformed text.
 */
#include "app/text/base64.hpp"

#include <gtest/gtest.h>

#include <string>

namespace quillet {
namespace {

TEST(Base64, EncodesAndDecodesEveryLengthAsRfc4648Does) {
  // RFC 4648's own vectors.
  const std::pair<std::string, std::string> vectors[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [bytes, text] : vectors) {
    EXPECT_EQ(encode_base64(bytes), text) << bytes;
    EXPECT_EQ(decode_base64(text), bytes) << text;
  }
  // All 256 byte values, zero included. The length leaves one byte over after 85 groups of three,
  // so padding is covered too.
  std::string every_byte;
  for (int b = 0; b < 256; ++b) every_byte += static_cast<char>(b);
  EXPECT_EQ(decode_base64(encode_base64(every_byte)), every_byte);
  // As XML wraps it, and without its padding.
  EXPECT_EQ(decode_base64("Zm9v\r\n  YmE="), "fooba");
  EXPECT_EQ(decode_base64("Zm9vYmE"), "fooba");
}

TEST(Base64, RefusesWhatNoEncoderWrites) {
  // A single leftover character carries six bits, too few for a byte, so "Z" and "Zm9vY" fail. The
  // others have a character outside the alphabet, too much padding, or data after it.
  for (const char* text : {"Zm9v!", "Z", "Zm9vY", "Zg=a", "Zg===", "Zm9vYmFy=", "Zg==Zg=="}) {
    EXPECT_FALSE(decode_base64(text).has_value()) << text;
  }
}

}  // namespace
}  // namespace quillet
