/*
 * Feeds small OpenDocument tables to read_ods_content and compares the name and text of each
 * sheet. One helper wraps the table markup in a complete content document; the other parses it and
 * flattens each sheet into a string, placing a failed range's error there so that the remaining
 * sheets are still compared. The malformed XML test calls the reader directly, because the
 * flattening helper expects parsing to succeed.
 */
#include "app/spreadsheet/ods_content.hpp"

#include <gtest/gtest.h>

#include "app/spreadsheet/sheet_text.hpp"

namespace quillet {
namespace {

std::string document(const std::string& tables) {
  // An XML declaration must be the first thing in a document, so the raw string starts with it and
  // has no line break before it. The tables are inserted as markup without escaping, so callers
  // must pass well-formed XML unless they want an error.
  return R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:calcext="urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0"
 xmlns:dc="http://purl.org/dc/elements/1.1/"><office:body><office:spreadsheet>)" +
         tables + "</office:spreadsheet></office:body></office:document-content>";
}

// The text of each sheet, or "ERROR <message>".
std::vector<std::string> sheet_texts(const std::string& tables) {
  auto sheets = read_ods_content(document(tables));
  // ASSERT macros can be used only in functions that return void, so this records the failure and
  // the check below returns before the missing value is read.
  EXPECT_TRUE(sheets.ok()) << sheets.error();
  std::vector<std::string> out;
  if (!sheets.ok()) return out;
  for (const OdsSheet& sheet : *sheets) {
    std::string text = sheet.name + ":";
    // Parsing the document and building one sheet's range can fail separately, so each sheet has
    // its own result to check.
    if (sheet.range.ok()) {
      append_range_text(text, *sheet.range);
    } else {
      text += "ERROR " + sheet.range.error();
    }
    out.push_back(text);
  }
  return out;
}

TEST(OdsContent, ValueTypes) {
  // Typed cells take their value from the attribute, not from the displayed paragraph: "12.5" and
  // not "12,50", 0.25 and not "25%", "given" and not "shown". Dates and times keep their attribute
  // text as written. The two error cells have no value attribute, so their paragraph text is used.
  const std::string row =
      R"(<table:table table:name="T"><table:table-row>)"
      R"(<table:table-cell office:value-type="float" office:value="12.5"><text:p>12,50</text:p></table:table-cell>)"
      R"(<table:table-cell office:value-type="percentage" office:value="0.25"><text:p>25%</text:p></table:table-cell>)"
      R"(<table:table-cell office:value-type="currency" office:value="3"><text:p>$3.00</text:p></table:table-cell>)"
      R"(<table:table-cell office:value-type="date" office:date-value="2024-01-01"><text:p>1/1/24</text:p></table:table-cell>)"
      R"(<table:table-cell office:value-type="time" office:time-value="PT12H00M00S"><text:p>12:00</text:p></table:table-cell>)"
      R"(<table:table-cell office:value-type="boolean" office:boolean-value="false"><text:p>FALSE</text:p></table:table-cell>)"
      R"(<table:table-cell office:value-type="string" office:string-value="given"><text:p>shown</text:p></table:table-cell>)"
      R"(<table:table-cell office:value-type="string" calcext:value-type="error"><text:p>#N/A</text:p></table:table-cell>)"
      R"(<table:table-cell office:value-type="string" calcext:value-type="error"><text:p>Err:502</text:p></table:table-cell>)"
      R"(</table:table-row></table:table>)";
  EXPECT_EQ(sheet_texts(row),
            std::vector<std::string>{"T:12.5\t0.25\t3\t2024-01-01\tPT12H00M00S\tfalse\tgiven\t#N/A\tErr:502\n"});
}

TEST(OdsContent, ParagraphsSpacesTabsAndBreaks) {
  // A text:s element stands for as many spaces as its count, or one without a count. Paragraphs
  // are joined by line breaks, so the empty one leaves a blank line before "x & link". The
  // annotation is skipped as a whole, although it has a paragraph of its own.
  const std::string cell =
      R"(<table:table table:name="T"><table:table-row><table:table-cell office:value-type="string">)"
      R"(<office:annotation><dc:creator>me</dc:creator><text:p>a note, not content</text:p></office:annotation>)"
      R"(<text:p>a<text:s text:c="3"/>b<text:tab/>c<text:line-break/>d <text:span>e<text:s/>f</text:span></text:p>)"
      R"(<text:p/><text:p>x &amp; <text:a>link</text:a></text:p>)"
      R"(</table:table-cell></table:table-row></table:table>)";
  EXPECT_EQ(sheet_texts(cell), std::vector<std::string>{"T:a   b\tc\nd e f\n\nx & link\n"});
}

TEST(OdsContent, RepeatsCoveredCellsAndTrailingEmpties) {
  // The range starts at the first filled cell, so the two leading rows and column A drop out. The
  // header row then gives "m", an empty covered cell and 1 twice, four columns from B to E. The
  // next row is laid out twice, and its covered cell keeps the text "c". The long runs of empty
  // cells and rows at the end add nothing.
  const std::string rows =
      R"(<table:table table:name="T">)"
      R"(<table:table-column table:number-columns-repeated="1024"/>)"
      R"(<table:table-row table:number-rows-repeated="2"><table:table-cell table:number-columns-repeated="1024"/></table:table-row>)"
      R"(<table:table-header-rows><table:table-row>)"
      R"(<table:table-cell/><table:table-cell office:value-type="string" table:number-columns-spanned="2"><text:p>m</text:p></table:table-cell>)"
      R"(<table:covered-table-cell/><table:table-cell office:value-type="float" office:value="1" table:number-columns-repeated="2"/>)"
      R"(<table:table-cell table:number-columns-repeated="16000"/></table:table-row></table:table-header-rows>)"
      R"(<table:table-row table:number-rows-repeated="2"><table:table-cell/><table:covered-table-cell office:value-type="string"><text:p>c</text:p></table:covered-table-cell></table:table-row>)"
      R"(<table:table-row table:number-rows-repeated="1048570"><table:table-cell table:number-columns-repeated="16384"/></table:table-row>)"
      R"(</table:table>)";
  EXPECT_EQ(sheet_texts(rows), std::vector<std::string>{"T:m\t\t1\t1\nc\t\t\t\nc\t\t\t\n"});
}

// A count past any real sheet lays its row or cell out once: the text is
// kept (a copy without it would look clean) without copying it billions of times.
TEST(OdsContent, AbsurdRepeatCountsKeepTheirTextOnce) {
  // The count in "Far" is the largest unsigned 64-bit number, so adding one more row to it would
  // wrap around to zero; the row holding "y" must still come out. "Fine" shows that sheets after
  // the extreme ones are read as usual.
  const std::string tables =
      R"(<table:table table:name="Huge"><table:table-row table:number-rows-repeated="4000000000">)"
      R"(<table:table-cell office:value-type="string" table:number-columns-repeated="4000000000"><text:p>x</text:p></table:table-cell>)"
      R"(</table:table-row></table:table>)"
      R"(<table:table table:name="Far"><table:table-row table:number-rows-repeated="18446744073709551615"><table:table-cell/></table:table-row>)"
      R"(<table:table-row><table:table-cell office:value-type="string"><text:p>y</text:p></table:table-cell></table:table-row></table:table>)"
      R"(<table:table table:name="Fine"><table:table-row><table:table-cell office:value-type="string"><text:p>z</text:p></table:table-cell></table:table-row></table:table>)";
  // The extra parentheses keep the commas inside the braces from being taken as separators between
  // macro arguments.
  EXPECT_EQ(sheet_texts(tables),
            (std::vector<std::string>{"Huge:x\n", "Far:y\n", "Fine:z\n"}));
}

TEST(OdsContent, MalformedXmlIsAnError) {
  // The row is still open when the table closes. This fails the whole read, not just the range of
  // one sheet.
  auto sheets = read_ods_content(document(R"(<table:table table:name="T"><table:table-row></table:table>)"));
  ASSERT_FALSE(sheets.ok());
  // Only the start is compared, because the line number depends on the wrapper that document()
  // adds.
  EXPECT_TRUE(sheets.error().starts_with("mismatched tag at line")) << sheets.error();
}

}  // namespace
}  // namespace quillet
