/*
 * Checks brotli decompression of a single asset, on one good stream and on four bad ones. The same
 * compressed constant serves both sides: whole, it must expand to a known 20 MiB, while cut in
 * half or with a byte appended it must fail. The bad streams share one parameterized check of the
 * error text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <ostream>
#include <string>

#include "app/assets/assets.hpp"

namespace quillet {
namespace {

// 20 MiB of 'q' with a 'u' every 4096 bytes, at quality 11 with a 4 MiB
// window: far more output than the decoder's ring buffer holds at once.
constexpr std::array<unsigned char, 48> LARGE = {
    0xcb, 0xff, 0xff, 0x3f, 0xf8, 0xa5, 0xe2, 0xea, 0xea, 0xb0, 0xcb, 0x0a, 0x81, 0x7b, 0xe2, 0x1e,
    0x00, 0x84, 0xee, 0xf9, 0x5f, 0x3a, 0xff, 0xff, 0xff, 0xe0, 0x97, 0x00, 0x88, 0xc3, 0x02, 0x00,
    0xdd, 0xfb, 0xbf, 0xfc, 0xff, 0xff, 0xc1, 0x2f, 0x01, 0x10, 0x87, 0x05, 0x00, 0xba, 0xf7, 0x3f,
};
constexpr std::size_t LARGE_SIZE = 20u << 20;

Asset asset_over(std::string_view path, std::span<const unsigned char> brotli) {
  return Asset{path, mime_type_for(path), brotli};
}

TEST(Decompress, ReturnsOutputLargerThanTheDecoderWindow) {
  auto bytes = decompress(asset_over("big.txt", LARGE));
  ASSERT_TRUE(bytes.ok()) << bytes.error();
  ASSERT_EQ(bytes->size(), LARGE_SIZE);
  // Steps through the multiples of 4096, which are 5120 positions in 20971520 bytes.
  for (std::size_t i = 0; i < bytes->size(); i += 4096) {
    ASSERT_EQ((*bytes)[i], 'u') << i;
  }
  // With 5120 bytes known to be 'u', a count of 20966400 'q' leaves no room for any other byte.
  EXPECT_EQ(std::count(bytes->begin(), bytes->end(), 'q'), static_cast<long>(LARGE_SIZE - LARGE_SIZE / 4096));
}

struct Broken {
  const char* name;
  std::span<const unsigned char> brotli;
  std::string_view message;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the
// struct's raw bytes.
void PrintTo(const Broken& broken, std::ostream* os) { *os << broken.name; }

constexpr std::array<unsigned char, 3> GARBAGE = {0xff, 0xff, 0xff};
// One byte longer than LARGE, so the 48 copied bytes remain a complete stream and only the last
// byte is surplus.
constexpr std::array<unsigned char, 49> TRAILING = [] {
  std::array<unsigned char, 49> bytes{};
  std::copy(LARGE.begin(), LARGE.end(), bytes.begin());
  bytes.back() = 0x2a;
  return bytes;
}();

class DecompressBrokenTest : public testing::TestWithParam<Broken> {};

TEST_P(DecompressBrokenTest, FailsNamingTheFile) {
  auto bytes = decompress(asset_over("assets/index-0a1b2c.js", GetParam().brotli));
  ASSERT_FALSE(bytes.ok());
  EXPECT_TRUE(bytes.error().starts_with("decompress assets/index-0a1b2c.js: ")) << bytes.error();
  // Searched for rather than compared whole, because the corrupt-stream message continues after
  // its colon with text this test does not fix.
  EXPECT_NE(bytes.error().find(GetParam().message), std::string::npos) << bytes.error();
}

INSTANTIATE_TEST_SUITE_P(
    Streams, DecompressBrokenTest,
    testing::Values(Broken{"Empty", {}, "the stream ends early"},
                    Broken{"Truncated", std::span(LARGE).first(LARGE.size() / 2), "the stream ends early"},
                    Broken{"Garbage", GARBAGE, "corrupt brotli stream: "},
                    Broken{"TrailingData", TRAILING, "data after the end of the stream"}),
    [](const testing::TestParamInfo<Broken>& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace quillet
