#include "app/pdf_clean/content_stream.hpp"

#include <gtest/gtest.h>

namespace quillet::pdf {
namespace {

TEST(ContentStream, ParsesOperationsAndEncodesThemBack) {
  const auto operations = parse_content(
      "q 1 0 0 1 5 5 cm\nBT /F1 12 Tf (a\\(b) Tj [(x) -20 <0102>] TJ ET\n"
      "BI /W 2 /H 1 /BPC 8 /CS /G ID \x01\x02 EI Q 1 2");
  ASSERT_TRUE(operations.ok()) << operations.error();
  std::vector<std::string> names;
  EXPECT_FALSE(operations->warning.has_value()) << *operations->warning;
  for (const auto& op : operations->operations) names.push_back(op.name);
  // Operands left without an operator at the end are dropped.
  EXPECT_EQ(names, (std::vector<std::string>{"q", "cm", "BT", "Tf", "Tj", "TJ", "ET", "BI", "ID",
                                             "EI", "Q"}));
  const auto encoded = encode_content(operations->operations);
  ASSERT_TRUE(encoded.ok()) << encoded.error();
  EXPECT_NE(encoded->find("(a\\(b) Tj\n[ (x) -20 <0102> ] TJ\n"), std::string::npos) << *encoded;
  // The inline image's data still follows ID and one white-space byte.
  EXPECT_NE(encoded->find("ID\n\x01\x02"), std::string::npos) << *encoded;
  const auto again = parse_content(*encoded);
  ASSERT_TRUE(again.ok()) << again.error();
  EXPECT_EQ(again->operations.size(), operations->operations.size());
}

// A parse that had to guess says so: it fails, or carries the parser's warning.
TEST(ContentStream, RecoveredParsesCarryTheirWarning) {
  for (const std::string content : {
           "BT <zz> Tj ET",
           "BT (never closed Tj ET",
           "[(a) <<",
           "q } Q",
           "q ] Q",
       }) {
    const auto parsed = parse_content(content);
    EXPECT_TRUE(!parsed.ok() || parsed->warning.has_value()) << content;
  }
}

// Strings, comments and inline image data may hold brackets of any number;
// only structure counts toward the nesting bound.
TEST(ContentStream, OnlyStructureCountsTowardNesting) {
  const std::string many(400, '[');
  for (const std::string& content : {
           "(" + many + ") Tj",
           "% " + many + "\n(a) Tj",
           "BI /W 400 /H 1 /BPC 8 /CS /G ID " + many + " EI (a) Tj",
           "<" + std::string(400, 'a') + "> Tj",
       }) {
    const auto parsed = parse_content(content);
    EXPECT_TRUE(parsed.ok()) << content;
  }
  // Arrays and dictionaries both count: 200 + 57 levels.
  std::string mixed(200, '[');
  for (int i = 0; i < 57; ++i) mixed += "<< /K ";
  EXPECT_FALSE(parse_content(mixed).ok());
}

}  // namespace
}  // namespace quillet::pdf
