#include "app/pdf_clean/to_unicode_map.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>

namespace quillet::pdf {
namespace {

const std::string HEADER =
    "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
    "1 begincodespacerange <0000> <FFFF> endcodespacerange\n";

std::string code(std::initializer_list<int> bytes) {
  std::string out;
  for (const int b : bytes) out += static_cast<char>(b);
  return out;
}

TEST(ToUnicodeMap, MapsCodesThroughCharsAndRanges) {
  struct Case {
    std::string body;
    std::string code;
    std::optional<std::string> text;
  };
  const Case cases[] = {
      {"1 beginbfchar <0001> <0041> endbfchar", code({0, 1}), "A"},
      // A ligature maps to several characters.
      {"1 beginbfchar <0003> <00660069> endbfchar", code({0, 3}), "fi"},
      // UTF-16 surrogate pairs combine.
      {"1 beginbfchar <0004> <D83DDE00> endbfchar", code({0, 4}), "\U0001F600"},
      {"1 beginbfchar <0005> /f_f_i endbfchar", code({0, 5}), "ffi"},
      {"1 beginbfchar <0001> <0041> endbfchar", code({0, 2}), std::nullopt},
      // Incrementing ranges count from their first destination.
      {"1 beginbfrange <0010> <0020> <0041> endbfrange", code({0, 0x12}), "C"},
      {"1 beginbfrange <0010> <0020> <0041> endbfrange", code({0, 0x21}), std::nullopt},
      // ...through the supplementary planes as code points.
      {"1 beginbfrange <0040> <0041> <D83DDE00> endbfrange", code({0, 0x41}), "\U0001F601"},
      // ...and in the last unit of longer text.
      {"1 beginbfrange <0050> <0051> <00660061> endbfrange", code({0, 0x51}), "fb"},
      // Array ranges give one destination per code, as far as the array goes.
      {"1 beginbfrange <0030> <0033> [<0058> <0059> <005A>] endbfrange", code({0, 0x31}), "Y"},
      {"1 beginbfrange <0030> <0033> [<0058> <0059> <005A>] endbfrange", code({0, 0x33}),
       std::nullopt},
      // Where ranges overlap the later one wins; around it the earlier stays.
      {"2 beginbfrange <0000> <00FF> <0041> <0010> <0010> <005A> endbfrange", code({0, 0x10}),
       "Z"},
      {"2 beginbfrange <0000> <00FF> <0041> <0010> <0010> <005A> endbfrange", code({0, 0x11}),
       "R"},
      // Characters beat ranges.
      {"1 beginbfrange <0000> <00FF> <0041> endbfrange 1 beginbfchar <0002> <0078> endbfchar",
       code({0, 2}), "x"},
      // Every 4-byte code in one range, without expanding it.
      {"1 beginbfrange <00000000> <FFFFFFFF> <0041> endbfrange", code({0, 0, 0, 1}), "B"},
      // A map written with 1-byte sources still serves 2-byte codes by value.
      {"1 beginbfchar <41> <0061> endbfchar", code({0, 0x41}), "a"},
      // A 1-byte destination is read as the character it spells.
      {"1 beginbfchar <0007> <41> endbfchar", code({0, 7}), "A"},
      // Lone surrogates become U+FFFD rather than invalid UTF-8.
      {"1 beginbfchar <0008> <D800> endbfchar", code({0, 8}), "\uFFFD"},
      // Ranges with mismatched ends are dropped.
      {"1 beginbfrange <0001> <000002> <0041> endbfrange", code({0, 1}), std::nullopt},
      {"1 beginbfrange <0009> <0001> <0041> endbfrange", code({0, 5}), std::nullopt},
  };
  for (const Case& c : cases) {
    const ToUnicodeMap map = ToUnicodeMap::parse(HEADER + c.body + "\nendcmap end end\n");
    EXPECT_EQ(map.lookup(c.code), c.text) << c.body;
  }
}

TEST(ToUnicodeMap, ReadsCodespaceRanges) {
  const ToUnicodeMap map = ToUnicodeMap::parse(
      "2 begincodespacerange <00> <80> <8140> <FFFF> endcodespacerange");
  EXPECT_EQ(map.codespace_lengths(), (std::vector<std::uint8_t>{1, 2}));
}

// Hostile input: every prefix of a valid map, and random bytes, parse
// without crashing; what was complete before the cut is kept.
TEST(ToUnicodeMap, SurvivesTruncatedAndRandomInput) {
  const std::string full = HEADER +
                           "2 beginbfchar <0001> <0041> <0002> <00660069> endbfchar\n"
                           "1 beginbfrange <0010> <0020> [<0058> <0059>] endbfrange\n"
                           "endcmap\n";
  for (std::size_t cut = 0; cut <= full.size(); ++cut) {
    const ToUnicodeMap map = ToUnicodeMap::parse(full.substr(0, cut));
    const auto a = map.lookup(code({0, 1}));
    EXPECT_TRUE(!a || *a == "A") << cut;
  }
  std::mt19937 random(7);
  const std::string tokens[] = {"<0001>", "<FFFF>", "[", "]", "beginbfrange", "endbfrange",
                                "beginbfchar", "endbfchar", "<", "(", ")", "/n", "<<", "%"};
  for (int round = 0; round < 300; ++round) {
    std::string input;
    for (int i = 0; i < 40; ++i) {
      if (random() % 3 == 0) {
        input += static_cast<char>(random() % 256);
      } else {
        input += tokens[random() % std::size(tokens)] + " ";
      }
    }
    const ToUnicodeMap map = ToUnicodeMap::parse(input);
    (void)map.lookup(code({0, 1}));
  }
}

}  // namespace
}  // namespace quillet::pdf
