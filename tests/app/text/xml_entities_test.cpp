#include "app/text/xml_entities.hpp"

#include <gtest/gtest.h>

namespace quillet {
namespace {

TEST(XmlEntities, DecodedWithEachByteMappedToWhereItWasWritten) {
  struct Case {
    std::string source;
    std::string text;
  };
  const Case cases[] = {
      {"Tr0ub4dor&amp;3", "Tr0ub4dor&3"},
      {"&lt;b&gt; &quot;x&quot; &apos;y&apos;", "<b> \"x\" 'y'"},
      {"ann&#64;example.com &#x2014;", "ann@example.com \xE2\x80\x94"},
      // Left as written: unknown names, no semicolon, no character, too long.
      {"&nbsp; & &amp &#0; &#xD800; &#12345678901;", "&nbsp; & &amp &#0; &#xD800; &#12345678901;"},
      {"", ""},
  };
  for (const Case& c : cases) {
    const DecodedXmlText decoded = decode_xml_entities(c.source);
    EXPECT_EQ(decoded.text, c.text) << c.source;
    ASSERT_EQ(decoded.origin.size(), decoded.text.size() + 1) << c.source;
    EXPECT_EQ(decoded.origin.back(), c.source.size()) << c.source;
  }
  // "3" after "&amp;" reads at 10 and was written at 14; the "&" at 9 was
  // the whole reference from 9.
  const DecodedXmlText password = decode_xml_entities("Tr0ub4dor&amp;3");
  EXPECT_EQ(password.origin[9], 9u);
  EXPECT_EQ(password.origin[10], 14u);
  // A multi-byte character from one reference: all its bytes from there.
  const DecodedXmlText dash = decode_xml_entities("a&#x2014;b");
  EXPECT_EQ(dash.origin, (std::vector<std::size_t>{0, 1, 1, 1, 9, 10}));
}

}  // namespace
}  // namespace quillet
