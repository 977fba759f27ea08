/*
 * Checks how character codes become text, first for glyph names alone, then for whole font
 * dictionaries. Each font is parsed from PDF syntax and handed to TextEncoding::of_font with a
 * flag that is true for the Type0 fonts; the result decodes raw code bytes to UTF-8. Cases with a
 * ToUnicode stream first create an empty QPDF, since a stream has to belong to a document.
 */
#include "app/pdf_clean/pdf_encoding.hpp"

#include <gtest/gtest.h>
#include "app/pdf_clean/qpdf.hpp"

#include <string>

#include "app/pdf_clean/glyph_names.hpp"

namespace quillet::pdf {
namespace {

TEST(GlyphNames, FollowTheGlyphListRules) {
  const std::pair<std::string, std::string> cases[] = {
      {"A", "A"},
      {"Aacute", "\u00C1"},
      {"quoteright", "\u2019"},
      {"uni00410042", "AB"},
      {"uni0041.sc", "A"},
      {"u1F600", "\U0001F600"},
      {"f_f_i", "ffi"},
      {"a.alt", "a"},
      {"g123", ""},
      {"uniD800", ""},     // a surrogate is no character
      {"u110000", ""},     // beyond Unicode
      {"uni004", ""},      // not whole groups of four
      {"", ""},
  };
  for (const auto& [name, text] : cases) EXPECT_EQ(glyph_name_text(name), text) << name;
}

// The marker keeps a font that yields no encoding at all apart from an encoding that maps the code
// to empty text.
std::string decode(const std::optional<TextEncoding>& encoding, std::string code) {
  return encoding ? encoding->decode(code) : "<none>";
}

TEST(TextEncoding, SimpleFontsUseTheirEncoding) {
  struct Case {
    std::string font;
    std::string code;
    std::string text;
  };
  // In Differences a number sets the next code and each name takes one code and moves on: 128 /j
  // /a puts j at 0x80 and a at 0x81, and 200 puts uni2603 at 0xC8 and f_i at 0xC9. Codes not
  // listed keep the base encoding, as "A" does.
  const Case cases[] = {
      {"<< /Subtype /Type1 /Encoding /WinAnsiEncoding >>", "\x80", "\u20AC"},
      {"<< /Subtype /Type1 /Encoding /WinAnsiEncoding >>", "\x93", "\u201C"},
      {"<< /Subtype /Type1 /Encoding /MacRomanEncoding >>", "\x8E", "\u00E9"},
      // Without an Encoding, StandardEncoding: its quotes differ from ASCII.
      {"<< /Subtype /Type1 >>", "'", "\u2019"},
      {"<< /Subtype /Type1 >>", "`", "\u2018"},
      {"<< /Subtype /Type1 /Encoding << /BaseEncoding /WinAnsiEncoding "
       "/Differences [128 /j /a 200 /uni2603 /f_i] >> >>",
       "\x81", "a"},
      {"<< /Subtype /Type1 /Encoding << /BaseEncoding /WinAnsiEncoding "
       "/Differences [128 /j /a 200 /uni2603 /f_i] >> >>",
       "\xC8", "\u2603"},
      {"<< /Subtype /Type1 /Encoding << /BaseEncoding /WinAnsiEncoding "
       "/Differences [128 /j /a 200 /uni2603 /f_i] >> >>",
       "\xC9", "fi"},
      {"<< /Subtype /Type1 /Encoding << /BaseEncoding /WinAnsiEncoding "
       "/Differences [128 /j /a 200 /uni2603 /f_i] >> >>",
       "A", "A"},
      // Differences out of range or on junk are ignored.
      {"<< /Subtype /Type1 /Encoding << /Differences [-5 /x 300 /y (s) 66 /z] >> >>", "B", "z"},
      {"<< /Subtype /Type1 /Encoding /WinAnsiEncoding >>", "\x81", ""},
  };
  for (const Case& c : cases) {
    const auto font = QPDFObjectHandle::parse(c.font);
    EXPECT_EQ(decode(TextEncoding::of_font(font, false), c.code), c.text) << c.font;
  }
}

TEST(TextEncoding, ToUnicodeComesFirstAndEncodingFillsIn) {
  QPDF doc;
  doc.emptyPDF();
  // Only 0x41 is mapped, to U+005A, so "A" must read as Z while "B" falls back to WinAnsiEncoding.
  const std::string cmap =
      "1 begincodespacerange <00> <FF> endcodespacerange "
      "1 beginbfchar <41> <005A> endbfchar";
  auto simple = QPDFObjectHandle::parse("<< /Subtype /TrueType /Encoding /WinAnsiEncoding >>");
  simple.replaceKey("/ToUnicode", doc.newStream(cmap));
  const auto encoding = TextEncoding::of_font(simple, false);
  EXPECT_EQ(decode(encoding, "A"), "Z");
  EXPECT_EQ(decode(encoding, "B"), "B");

  // Identity-H: the text of two-byte codes comes from the CMap alone.
  auto composite = QPDFObjectHandle::parse("<< /Subtype /Type0 /Encoding /Identity-H >>");
  // Without a CMap the result is empty, not an encoding that decodes everything to "".
  EXPECT_FALSE(TextEncoding::of_font(composite, true));
  composite.replaceKey("/ToUnicode",
                       doc.newStream("1 beginbfrange <0120> <017E> <0020> endbfrange"));
  const auto identity = TextEncoding::of_font(composite, true);
  // Code 0x0141 lies 0x21 past the range start 0x0120, so it reads as 0x20 + 0x21 = 0x41, "A".
  // Code 0x2020 below is outside the range and gets no text.
  EXPECT_EQ(decode(identity, std::string("\x01\x41", 2)), "A");
  EXPECT_EQ(decode(identity, std::string("\x20\x20", 2)), "");
}

// A ligature glyph reads as the letters it joins, whether the CMap gives
// the letters, the ligature's own character, or the glyph is named.
TEST(TextEncoding, LigaturesReadAsTheirLetters) {
  QPDF doc;
  doc.emptyPDF();
  // Codes 150 and 151 are 0x96 and 0x97, which the CMap leaves out, so their text comes from the
  // glyph names; 0xC8 and 0xC9 come from the CMap.
  auto font = QPDFObjectHandle::parse(
      "<< /Subtype /Type1 /Encoding << /Differences [150 /ff /ffi] >> >>");
  font.replaceKey("/ToUnicode",
                  doc.newStream("1 beginbfchar <C8> <00660066> endbfchar "
                                "1 beginbfchar <C9> <FB02> endbfchar"));
  const auto encoding = TextEncoding::of_font(font, false);
  EXPECT_EQ(decode(encoding, "\xC8"), "ff");
  EXPECT_EQ(decode(encoding, "\xC9"), "fl");
  EXPECT_EQ(decode(encoding, "\x96"), "ff");
  EXPECT_EQ(decode(encoding, "\x97"), "ffi");
}

}  // namespace
}  // namespace quillet::pdf
