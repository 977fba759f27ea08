#include "app/pdf_clean/font_info.hpp"

#include <gtest/gtest.h>
#include "app/pdf_clean/qpdf.hpp"

#include <string>
#include <utility>
#include <vector>

namespace quillet::pdf {
namespace {

std::string code2(std::uint32_t value) {
  return {static_cast<char>(value >> 8), static_cast<char>(value & 0xFF)};
}

TEST(FontInfo, CompositeWidthsFollowTheWArray) {
  struct Case {
    std::string descendant;
    std::vector<std::pair<std::uint32_t, double>> widths;  // code -> expected width
  };
  const Case cases[] = {
      // List form, then range form.
      {"<< /W [1 [500 600] 10 12 700] >>",
       {{1, 500}, {2, 600}, {3, 1000}, {10, 700}, {11, 700}, {12, 700}, {13, 1000}}},
      // A range whose first code is above its last stores nothing.
      {"<< /W [5 3 700] >>", {{3, 1000}, {4, 1000}, {5, 1000}}},
      // A non-number in a list keeps its code from the default but uses it up.
      {"<< /W [1 [500 /Bad 600]] >>", {{1, 500}, {2, 1000}, {3, 600}}},
      // Stray elements are stepped over.
      {"<< /W [/Junk 7 [300]] >>", {{7, 300}, {8, 1000}}},
      // One width for every 16-bit code and far beyond, held as one run.
      {"<< /W [0 4294967295 250] >>", {{0, 250}, {0xFFFF, 250}}},
      {"<< /DW 800 /W [1 [500]] >>", {{1, 500}, {2, 800}}},
      {"<< /DW 333.3 >>", {{1, static_cast<double>(333.3f)}}},
  };
  for (const Case& c : cases) {
    const auto font = QPDFObjectHandle::parse(
        "<< /Subtype /Type0 /Encoding /Identity-H /DescendantFonts [" + c.descendant + "] >>");
    const FontInfo info = resolve_font(font);
    EXPECT_TRUE(info.composite);
    EXPECT_EQ(info.code_bytes, 2u);
    for (const auto& [code, width] : c.widths) {
      EXPECT_EQ(info.width(code2(code)), width) << c.descendant << " code " << code;
    }
  }
}

TEST(FontInfo, CompositeWithoutUsableDescendantUsesDefaults) {
  for (const std::string font : {
           "<< /Subtype /Type0 >>",
           "<< /Subtype /Type0 /DescendantFonts [] >>",
           "<< /Subtype /Type0 /DescendantFonts [/NotADict] >>",
       }) {
    const FontInfo info = resolve_font(QPDFObjectHandle::parse(font));
    EXPECT_EQ(info.width(code2(65)), 1000) << font;
  }
}

TEST(FontInfo, SimpleWidthsStartAtFirstChar) {
  struct Case {
    std::string font;
    std::vector<std::pair<std::uint8_t, double>> widths;
  };
  const Case cases[] = {
      {"<< /Subtype /TrueType /FirstChar 32 /Widths [100 200 300] >>",
       {{31, 500}, {32, 100}, {34, 300}, {35, 500}}},
      // A real FirstChar counts as 0.
      {"<< /Subtype /TrueType /FirstChar 32.0 /Widths [100 200] >>", {{0, 100}, {32, 500}}},
      {"<< /Subtype /Type1 /Widths [100 /Bad 300] >>", {{0, 100}, {1, 500}, {2, 300}}},
      // Codes past 255 are not stored.
      {"<< /Subtype /Type1 /FirstChar 254 /Widths [1 2 3] >>", {{254, 1}, {255, 2}}},
      {"<< /Subtype /Type1 /FirstChar 0 /Widths [1] /FontDescriptor << /MissingWidth 250 >> >>",
       {{0, 1}, {1, 250}}},
      // Any Subtype but Type0 is simple, Type3 included.
      {"<< /Subtype /Type3 /FirstChar 65 /Widths [0.5] >>", {{65, 0.5}, {66, 500}}},
  };
  for (const Case& c : cases) {
    const FontInfo info = resolve_font(QPDFObjectHandle::parse(c.font));
    EXPECT_FALSE(info.composite);
    EXPECT_EQ(info.code_bytes, 1u);
    for (const auto& [code, width] : c.widths) {
      EXPECT_EQ(info.width(std::string(1, static_cast<char>(code))), width)
          << c.font << " code " << int(code);
    }
  }
}

TEST(FontInfo, IndirectWidthsArrayIsNotFollowed) {
  QPDF doc;
  doc.emptyPDF();
  auto font = QPDFObjectHandle::parse("<< /Subtype /TrueType /FirstChar 65 >>");
  font.replaceKey("/Widths", doc.makeIndirectObject(QPDFObjectHandle::parse("[100 100]")));
  EXPECT_EQ(resolve_font(font).width("A"), 500);
  font.replaceKey("/FontDescriptor", QPDFObjectHandle::parse("<< /MissingWidth 275 >>"));
  EXPECT_EQ(resolve_font(font).width("A"), 275);
}

}  // namespace
}  // namespace quillet::pdf
