/*
 * Encodes small XML texts as UTF-16 in both byte orders and checks that they come back as UTF-8
 * with the declaration rewritten to match, while input that is not UTF-16 XML gives no value.
 */
#include "app/package/xml_encoding.hpp"

#include <gtest/gtest.h>

#include <string>

namespace quillet {
namespace {

std::string utf16le(std::u16string_view text, bool mark) {
  std::string out = mark ? "\xFF\xFE" : "";
  for (const char16_t unit : text) {
    out += static_cast<char>(unit & 0xFF);
    out += static_cast<char>(unit >> 8);
  }
  return out;
}

std::string utf16be(std::u16string_view text) {
  std::string out;
  for (const char16_t unit : text) {
    out += static_cast<char>(unit >> 8);
    out += static_cast<char>(unit & 0xFF);
  }
  return out;
}

TEST(XmlEncoding, Utf16PartsBecomeUtf8AndSaySo) {
  // U+1F600 takes two UTF-16 units, D83D and DE00, so surrogate pairs are covered as well.
  const std::u16string xml = u"<?xml version=\"1.0\" encoding=\"utf-16\"?><a>caf\u00e9 \U0001F600</a>";
  const std::string expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>caf\u00e9 \U0001F600</a>";
  EXPECT_EQ(utf16_xml_as_utf8(utf16le(xml, true)), expected);
  EXPECT_EQ(utf16_xml_as_utf8(utf16le(xml, false)), expected);
  EXPECT_EQ(utf16_xml_as_utf8(utf16be(xml)), expected);
  // With no declaration to rewrite, none is added.
  EXPECT_EQ(utf16_xml_as_utf8(utf16le(u"<a x='1'/>", true)), "<a x='1'/>");

  // UTF-8 parts, and binaries that happen to start like a byte-order mark, are left alone.
  EXPECT_FALSE(utf16_xml_as_utf8("<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>").has_value());
  // The length is given because the literal holds zero bytes, and construction from a plain C
  // string would stop at the first.
  EXPECT_FALSE(utf16_xml_as_utf8(std::string("\xFF\xFE\x01\x00\x02\x00", 6)).has_value());
  EXPECT_FALSE(utf16_xml_as_utf8("").has_value());
}

}  // namespace
}  // namespace quillet
