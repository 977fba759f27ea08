#include "app/pdf_clean/walker.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/pdf_clean/content_stream.hpp"
#include "app/pdf_clean/qpdf.hpp"
#include "app/pdf_clean/stream_walk.hpp"

namespace quillet::pdf {
namespace {

// F1: a simple font whose codes a, b, c and space are 500 units wide; F2: a
// composite one; F3 and F4 standard fonts named without widths (Helvetica's
// a and b are 556 units wide, Courier's every glyph 600). The custom pattern "ab" makes a two-code match.
const std::string RESOURCES =
    "<< /Font << /F1 << /Type /Font /Subtype /Type1 /Encoding /WinAnsiEncoding"
    " /FirstChar 97 /Widths [500 500 500] /FontDescriptor << /MissingWidth 500 >> >>"
    " /F2 << /Type /Font /Subtype /Type0 /Encoding /Identity-H"
    " /DescendantFonts [<< /DW 500 >>] >>"
    " /F3 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"
    " /F4 << /Type /Font /Subtype /Type1 /BaseFont /ABCDEF+CourierNewPS-BoldMT >> >>"
    " /Properties << /P1 << /ActualText (ab) >> >> >>";

const core::CustomPattern PATTERNS[] = {{"1", "AB", "ab", std::nullopt}};

class WalkerTest : public ::testing::Test {
 protected:
  WalkerTest() { doc_.emptyPDF(); }

  struct Walk {
    core::Result<std::string> content = core::make_error("not walked");
    std::size_t findings = 0;
    bool modified = false;
  };

  Walk walk(const std::string& content) {
    Walker walker(doc_, 50, PATTERNS);
    std::set<ObjectId> visited;
    std::vector<ContentEdit> edits;
    Walk result;
    result.content = walker.process(content, QPDFObjectHandle::parse(RESOURCES), 0, visited, edits);
    result.findings = walker.findings().size();
    result.modified = walker.modified();
    return result;
  }

  QPDF doc_;
};

std::string box(const std::string& re) { return "q\n0 0 0 rg\n" + re + " re\nf\nQ\n"; }

TEST_F(WalkerTest, PlacesGlyphsFromTheTextState) {
  Walker walker(doc_, 50, PATTERNS);
  GraphicsState state;
  state.font = "/F1";
  state.tm = Mat::translation(100, 700);
  state.font_size = 12;
  const TextRun run = walker.show_text(state, QPDFObjectHandle::parse(RESOURCES), "a");
  ASSERT_EQ(run.glyphs.size(), 1u);
  EXPECT_EQ(run.text, "a");
  EXPECT_EQ(run.glyphs[0].quad.expand(),
            (Quad{Point{100, 697}, Point{106, 697}, Point{106, 709}, Point{100, 709}}));
  EXPECT_EQ(state.tm.e, 106);
  EXPECT_EQ(state.tm.f, 700);
}

TEST_F(WalkerTest, StringsAreCutIntoWholeCodes) {
  Walker walker(doc_, 50, PATTERNS);
  const auto resources = QPDFObjectHandle::parse(RESOURCES);
  GraphicsState state;
  // No font yet: nothing placed, nothing advanced.
  EXPECT_TRUE(walker.show_text(state, resources, "ab").glyphs.empty());
  EXPECT_EQ(state.tm, Mat{});
  state.font = "/F2";
  const TextRun run = walker.show_text(state, resources, std::string("\x00\x61\x00", 3));
  ASSERT_EQ(run.glyphs.size(), 1u);
  EXPECT_EQ(run.glyphs[0].raw_len, 2u);
  EXPECT_EQ(state.tm.e, 0.5);
}

// The rectangle of a match, mapped back through the stream's final ctm.
TEST_F(WalkerTest, BoxesAreAppendedInTheFinalUserSpace) {
  const std::pair<std::string, std::string> cases[] = {
      {"BT /F1 12 Tf 100 700 Td (ab) Tj ET", "100 697 12 12"},
      // An unclosed q with a scale of 2: the operands are halved.
      {"q 2 0 0 2 0 0 cm BT /F1 6 Tf 50 350 Td (ab) Tj ET", "50 348.5 6 6"},
      {"q 2 0 0 2 0 0 cm Q BT /F1 12 Tf 100 700 Td (ab) Tj ET", "100 697 12 12"},
      // A collapsed final space has no inverse: the box is written unmapped.
      {"BT /F1 12 Tf 100 700 Td (ab) Tj ET q 0 0 0 0 0 0 cm", "100 697 12 12"},
      {"BT /F1 12 Tf 2 Tc 100 700 Td (ab) Tj ET", "100 697 14 12"},
      {"BT /F1 12 Tf 50 Tz 100 700 Td (ab) Tj ET", "100 697 6 12"},
      {"BT /F1 12 Tf 5 Ts 100 700 Td (ab) Tj ET", "100 702 12 12"},
      {"BT /F1 12 Tf 1 0 0 1 100 700 Tm (ab) Tj ET", "100 697 12 12"},
      {"BT /F1 12 Tf 100 728 Td 0 -14 TD T* (ab) Tj ET", "100 697 12 12"},
      // BT..ET leaves the font alone, and text after ET continues from tm.
      {"BT /F1 12 Tf 100 700 Td ET (ab) Tj", "100 697 12 12"},
      {"BT /F1 12 Tf 94 700 Td (c) Tj ET (ab) Tj", "100 697 12 12"},
      // ' moves to the next line even without an operand.
      {"BT /F1 12 Tf 14 TL 100 714 Td ' (ab) Tj ET", "100 697 12 12"},
      // " with two operands does nothing at all, not even the line move.
      {"BT /F1 12 Tf 14 TL 100 700 Td 3 3 \" (ab) Tj ET", "100 697 12 12"},
      // A missing font's size is still taken; a Tf without a number keeps it.
      {"BT /F1 1 Tf /F9 12 Tf /F1 /x Tf 100 700 Td (ab) Tj ET", "100 697 12 12"},
      // Small kerning inside TJ joins its strings into one run.
      {"BT /F1 12 Tf 100 700 Td [(a) -100 (b)] TJ ET", "100 697 13.2 12"},
      // Standard fonts without widths have their own, so a word drawn a
      // letter at a time is one word and its box fits.
      {"BT /F3 12 Tf 1 0 0 1 100 700 Tm (a) Tj 1 0 0 1 106.75 700 Tm (b) Tj ET", "100 697 13.422 12"},
      {"BT /F4 12 Tf 100 700 Td (ab) Tj ET", "100 697 14.4 12"},
  };
  for (const auto& [content, re] : cases) {
    const Walk result = walk(content);
    ASSERT_TRUE(result.content.ok()) << content << ": " << result.content.error();
    EXPECT_EQ(result.findings, 1u) << content;
    const std::string& out = *result.content;
    EXPECT_TRUE(out.ends_with(box(re))) << content << "\n" << out;
    EXPECT_TRUE(result.modified) << content;
  }
}

// Text placed absurdly far out still has its match blanked, and the page
// written back parses again: a box there once came out as a whole number
// past 2^63, which readers take for an integer and cannot hold.
TEST_F(WalkerTest, BoxesFarOffThePageStayReadable) {
  const std::string infinite = "1" + std::string(400, '0') + ".0";
  const std::pair<std::string, std::string> cases[] = {
      {"BT /F1 12 Tf 1 0 0 1 11111111111111111170.5 700 Tm (ab) Tj ET", "1000000000 697 0 12"},
      {"BT /F1 12 Tf 1 0 0 1 -11111111111111111170.5 700 Tm (ab) Tj ET", "-1000000000 697 0 12"},
      {"BT /F1 12 Tf 100 700 Td (ab) Tj ET q 0.000000001 0 0 1 0 0 cm",
       "1000000000 697 1000000000 12"},
      // At an infinite position there is nothing to draw.
      {"BT /F1 12 Tf 1 0 0 1 " + infinite + " 700 Tm (ab) Tj ET", ""},
  };
  for (const auto& [content, re] : cases) {
    const Walk result = walk(content);
    ASSERT_TRUE(result.content.ok()) << content << ": " << result.content.error();
    EXPECT_EQ(result.findings, 1u) << content;
    const std::string& out = *result.content;
    EXPECT_EQ(out.find("(ab)"), std::string::npos) << out;
    EXPECT_NE(out.find("[ -1000 ] TJ"), std::string::npos) << out;
    EXPECT_FALSE(parse_content(out)->warning.has_value()) << out;
    if (re.empty()) {
      EXPECT_EQ(out.find(" re\n"), std::string::npos) << out;
    } else {
      EXPECT_TRUE(out.ends_with(box(re))) << content << "\n" << out;
    }
  }
}

TEST_F(WalkerTest, TextThatIsNotShownIsNotScanned) {
  for (const std::string content : {
           "(ab) Tj",                             // before any Tf
           "BT /F9 12 Tf 100 700 Td (ab) Tj ET",  // font not in the resources
           "BT /F1 12 Tf [(a) -1000 (b)] TJ ET",  // a word gap splits the run
           "BT /F1 12 Tf (a) Tj 100 0 Td (b) Tj ET",  // far apart on the line
           "BT /F1 12 Tf (ab) Tz ET",             // not a showing operator
       }) {
    const Walk result = walk(content);
    ASSERT_TRUE(result.content.ok()) << content;
    EXPECT_EQ(result.findings, 0u) << content;
    EXPECT_EQ(result.content->find(" re\n"), std::string::npos) << content;
    EXPECT_FALSE(result.modified) << content;
  }
}

// Matched codes are dropped and a TJ number of their width keeps every
// glyph after them in place, whatever the font would draw for a space.
TEST_F(WalkerTest, MatchedCodesAreDroppedAndTheirPlaceKept) {
  const std::pair<std::string, std::string> cases[] = {
      {"BT /F1 12 Tf [(ca) -100 (bc) 5 (x)] TJ ET", "[ (c) -500 -100 -500 (c) 5 (x) ] TJ"},
      {"BT /F1 12 Tf (cabc) Tj ET", "[ (c) -1000 (c) ] TJ"},
      // Character spacing widens the gap: 500 + 1.2 / 12 * 1000.
      {"BT /F1 12 Tf 1.2 Tc (abc) Tj ET", "[ -1200 (c) ] TJ"},
      {"BT /F1 12 Tf 14 TL (ab) ' ET", "T*\n[ -1000 ] TJ"},
      {"BT /F1 12 Tf 14 TL 2 1 (cab) \" ET", "2 Tw\n1 Tc\nT*\n[ (c) -1166.667 ] TJ"},
      // Readers show the last operand of an operator given too many.
      {"BT /F1 12 Tf (decoy) (cab) Tj ET", "Tf\n[ (c) -1000 ] TJ"},
  };
  for (const auto& [content, expected] : cases) {
    const Walk result = walk(content);
    ASSERT_TRUE(result.content.ok()) << content;
    EXPECT_EQ(result.findings, 1u) << content;
    EXPECT_NE(result.content->find(expected), std::string::npos) << content << "\n" << *result.content;
    EXPECT_FALSE(parse_content(*result.content)->warning.has_value()) << *result.content;
  }
}

// A stream qpdf reads only by guessing (stray brackets, a bad hex string) keeps its own bytes: untouched when
// nothing in it changes, else with only the changed operations written
// again, and refused when the parser guessed inside one of them.
TEST_F(WalkerTest, StreamsReadByGuessingKeepTheirBytesOrFail) {
  struct Case {
    std::string content;
    std::optional<std::string> written;  // nothing: refused
  };
  const std::string BOX_AT_10 = "\nq\n0 0 0 rg\n10 7 12 12 re\nf\nQ\n";
  const std::string BOX_AT_16 = "\nq\n0 0 0 rg\n16 7 12 12 re\nf\nQ\n";
  const std::vector<Case> cases = {
      {"q } Q\nBT /F1 12 Tf 10 10 Td (cc) Tj ET\n", "q } Q\nBT /F1 12 Tf 10 10 Td (cc) Tj ET\n"},
      {"BT /F1 12 Tf 10 10 Td (cc) Tj ] ET\n", "BT /F1 12 Tf 10 10 Td (cc) Tj ] ET\n"},
      {"BT /F1 12 Tf 10 10 Td <zz> Tj (cc) Tj ET\n", "BT /F1 12 Tf 10 10 Td <zz> Tj (cc) Tj ET\n"},
      {"q } Q\nBT /F1 12 Tf 10 10 Td (ab) Tj ET\n",
       "q } Q\nBT /F1 12 Tf 10 10 Td [ -1000 ] TJ\n ET\n" + BOX_AT_10},
      {"BT /F1 12 Tf 10 10 Td (cab) Tj ] ET\n", "BT /F1 12 Tf 10 10 Td [ (c) -1000 ] TJ\n ] ET\n" + BOX_AT_16},
      {"BT /F1 12 Tf 10 10 Td [(ab) <zz>] TJ ET\n", std::nullopt},
      // A stray token before the string: readers show the string, and so
      // the operation is written again without the token.
      {"BT /F1 12 Tf 10 10 Td } (ab) Tj ET\n", "BT /F1 12 Tf 10 10 Td [ -1000 ] TJ\n ET\n" + BOX_AT_10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    const Walk result = walk(c.content);
    if (c.written) {
      ASSERT_TRUE(result.content.ok()) << result.content.error();
      EXPECT_EQ(*result.content, *c.written);
      EXPECT_EQ(result.modified, *c.written != c.content);
    } else {
      EXPECT_FALSE(result.content.ok());
      EXPECT_EQ(result.findings, 1u);
    }
  }
}

// Text drawn a word or a character at a time, and a value wrapped onto the
// next line, is read as an extractor lays it out.
TEST_F(WalkerTest, StringsOfSeparateOperatorsJoinByPosition) {
  struct Case {
    std::string content;
    std::size_t findings;
    std::size_t boxes;
  };
  const Case cases[] = {
      {"BT /F1 12 Tf 100 700 Td (a) Tj (b) Tj ET", 1, 1},
      // Each glyph placed on its own: a at 100, b at 106, its advance.
      {"BT /F1 12 Tf 1 0 0 1 100 700 Tm (a) Tj 1 0 0 1 106 700 Tm (b) Tj ET", 1, 1},
      {"BT /F1 12 Tf 100 700 Td [(a)] TJ [(b)] TJ ET", 1, 1},
      // Slightly raised, as a producer's rounding does.
      {"BT /F1 12 Tf 100 700 Td (a) Tj 0 1 Td (b) Tj ET", 1, 1},
      // A value wrapped: the end of one line and the start of the next; one box per line.
      {"BT /F1 12 Tf 100 700 Td (c a) Tj 0 -14 Td (b c) Tj ET", 1, 2},
      // Two words on one line are not one value.
      {"BT /F1 12 Tf 100 700 Td (a) Tj 30 0 Td (b) Tj ET", 0, 0},
  };
  for (const Case& c : cases) {
    const Walk result = walk(c.content);
    ASSERT_TRUE(result.content.ok()) << c.content;
    EXPECT_EQ(result.findings, c.findings) << c.content;
    std::size_t boxes = 0;
    for (std::size_t at = result.content->find(" re\n"); at != std::string::npos;
         at = result.content->find(" re\n", at + 1)) {
      ++boxes;
    }
    EXPECT_EQ(boxes, c.boxes) << c.content << "\n" << *result.content;
    if (c.findings > 0) {
      EXPECT_EQ(result.content->find("(a)"), std::string::npos) << *result.content;
      EXPECT_EQ(result.content->find("(b)"), std::string::npos) << *result.content;
    }
  }
}

// ActualText is what extractors read in place of the glyphs: its matches
// are blanked, and counted unless the shown text inside has the same value.
TEST_F(WalkerTest, MarkedContentTextIsScannedAndBlanked) {
  struct Case {
    std::string content;
    std::size_t findings;
    std::string expected;
  };
  const Case cases[] = {
      {"/Span << /ActualText (ab) >> BDC BT /F1 12 Tf (ab) Tj ET EMC", 1,
       "/Span << /ActualText (  ) >> BDC"},
      {"/Span << /ActualText (xaby) >> BDC BT /F1 12 Tf (c) Tj ET EMC", 1,
       "/Span << /ActualText (x  y) >> BDC"},
      {"/Span << /ActualText <FEFF00610062> >> BDC EMC", 1,
       "/Span << /ActualText <feff00200020> >> BDC"},
      // A named property list gets an inline, blanked copy.
      {"/Span /P1 BDC BT /F1 12 Tf (c) Tj ET EMC", 1, "/Span << /ActualText (  ) >> BDC"},
      // An unclosed sequence is still read at the end of the stream.
      {"/Span << /Alt (ab) >> BDC", 1, "/Span << /Alt (  ) >> BDC"},
  };
  for (const Case& c : cases) {
    const Walk result = walk(c.content);
    ASSERT_TRUE(result.content.ok()) << c.content;
    EXPECT_EQ(result.findings, c.findings) << c.content;
    EXPECT_NE(result.content->find(c.expected), std::string::npos) << c.content << "\n"
                                                                   << *result.content;
  }
}

TEST_F(WalkerTest, StreamsThatCannotBeReadAreErrors) {
  EXPECT_FALSE(walk("BT /F1 12 Tf [(ab) <zz>] TJ ET").content.ok());
  // Nesting that would cost memory by the level is bounded.
  std::string deep_marks;
  for (std::size_t i = 0; i <= MAX_MARKED_CONTENT_DEPTH; ++i) deep_marks += i % 2 ? "/Span BMC " : "/P <<>> BDC ";
  EXPECT_EQ(walk(deep_marks).content.error(), "marked content nested more than 256 deep");
  EXPECT_EQ(walk(std::string(257, '[') + std::string(257, ']') + " pop").content.error(),
            "arrays or dictionaries nested more than 256 deep");
  EXPECT_TRUE(walk(std::string(256, '[') + std::string(256, ']') + " pop").content.ok());
  Walker walker(doc_, 50, PATTERNS);
  std::set<ObjectId> visited;
  std::vector<ContentEdit> edits;
  EXPECT_FALSE(
      walker.process("", QPDFObjectHandle::newDictionary(), MAX_FORM_DEPTH + 1, visited, edits)
          .ok());
}

}  // namespace
}  // namespace quillet::pdf
