// A workbook's queries: their formulas, base64 in a custom XML item, are
// cleaned and the stream is put back together; Python reads the copy's.
#include "app/document_clean/data_mashup.hpp"

#include <gtest/gtest.h>

#include "app/document_clean/package_check.hpp"
#include "app/file_clean/clean_file.hpp"
#include "app/package/zip_writer.hpp"
#include "app/text/base64.hpp"
#include "tests/support/biff_builder.hpp"
#include "tests/support/test_files.hpp"

namespace quillet {
namespace {

using testing_files::Data;

// Two values here have to go: the password after Pwd= and the address in Owner. That is why the
// tests below expect a count of 2. The section line and the select statement hold nothing to mask,
// and the test looks for both afterwards.
const std::string FORMULA =
    "section Section1;\r\n\r\n"
    "shared Orders = let\r\n"
    "    Source = Odbc.Query(\"Driver={SQL Server};Server=db01;Uid=sales;Pwd=Sup3rS3cret!;\", \"select * from orders\"),\r\n"
    "    Owner = \"dana.reports@example.com\"\r\n"
    "in\r\n"
    "    Source;";
const std::string PERMISSIONS = "<?xml version=\"1.0\" encoding=\"utf-8\"?><PermissionList/>";
// Like the permissions and the bindings, this holds no planted value, so the single place reported
// by the cleaner has to be the formula.
const std::string METADATA_XML = "<LocalPackageMetadataFile><Items/></LocalPackageMetadataFile>";
const std::string BINDINGS = "checksum-of-the-rest";

// Puts a 32-bit length in front of the bytes, so "abc" becomes the number 3 and then three
// characters, and an empty field is just four zero bytes.
std::string field(std::string_view bytes) {
  return Data().u32(static_cast<std::uint32_t>(bytes.size())).bytes + std::string(bytes);
}

// The item as Excel writes it: UTF-16 with a byte-order mark.
std::string mashup_item(const std::string& formula) {
  auto package = ZipWriter::create();
  EXPECT_TRUE(package->add("[Content_Types].xml", "<Types/>", {}).ok());
  EXPECT_TRUE(package->add("Config/Package.xml", "<Package><Culture>en-US</Culture></Package>", {}).ok());
  EXPECT_TRUE(package->add("Formulas/Section1.m", formula, {}).ok());
  // The metadata is a small stream of its own: a version, an XML field and an empty field. The
  // next statement wraps it in a field once more, so it carries an outer length too.
  const std::string metadata = Data().u32(0).bytes + field(METADATA_XML) + field("");
  // The order is fixed: version 0, then package, permissions, metadata and bindings. The Python
  // script below walks the same four fields by their lengths.
  const std::string stream =
      Data().u32(0).bytes + field(package->finish().value()) + field(PERMISSIONS) + field(metadata) + field(BINDINGS);
  const std::string xml = "<?xml version=\"1.0\" encoding=\"utf-16\"?><DataMashup "
                          "xmlns=\"http://schemas.microsoft.com/DataMashup\">" + encode_base64(stream) + "</DataMashup>";
  std::string utf16 = "\xFF\xFE";
  // Adding a zero byte after each character gives little-endian UTF-16, matching the FF FE mark,
  // but only because the XML is plain ASCII.
  for (const char c : xml) utf16 += std::string{c, '\0'};
  return utf16;
}

// Holds just a workbook part and the item, without relationships or content types. That is enough
// here, since the copy is opened only with zipfile and not as a spreadsheet.
std::string workbook_with(const std::string& item) {
  auto writer = ZipWriter::create();
  EXPECT_TRUE(writer->add("xl/workbook.xml", "<workbook><sheets/></workbook>", {}).ok());
  EXPECT_TRUE(writer->add("customXml/item1.xml", item, {}).ok());
  return writer->finish().value();
}

TEST(DataMashup, QueryFormulasAreCleanedAndTheStreamPutBackTogether) {
  const std::string source = workbook_with(mashup_item(FORMULA));
  // The check reads the formulas out of the stream.
  const auto leaks = find_package_leaks(source, 50, {});
  ASSERT_TRUE(leaks.ok()) << leaks.error();
  ASSERT_EQ(leaks->size(), 1u);
  EXPECT_EQ((*leaks)[0].place, "customXml/item1.xml (queries)");
  EXPECT_EQ((*leaks)[0].count, 2u);

  testing_files::TempDir dir;
  testing_files::write_bytes(dir / "sales.xlsx", source);
  auto cleaned = clean_file(dir / "sales.xlsx", 50, core::RedactionMode::Mask, {}, available_cleaners());
  ASSERT_TRUE(cleaned.ok()) << cleaned.error();
  // Exactly one place also means that nothing was counted in the permissions, metadata or
  // bindings.
  ASSERT_EQ(cleaned->places.size(), 1u);
  EXPECT_EQ(cleaned->places[0].place, "query formula");
  EXPECT_EQ(cleaned->places[0].count, 2u);

  // Python parses the copy's item and its stream field by field.
  const std::string read = testing_files::command_output(
      "/usr/bin/python3 -c \"import sys, zipfile, base64, struct, io, xml.dom.minidom\n"
      "item = zipfile.ZipFile(sys.argv[1]).read('customXml/item1.xml')\n"
      "stream = base64.b64decode(xml.dom.minidom.parseString(item).documentElement.firstChild.data)\n"
      "version, at, fields = struct.unpack_from('<I', stream)[0], 4, []\n"
      "for _ in range(4):\n"
      "    size = struct.unpack_from('<I', stream, at)[0]; fields.append(stream[at + 4:at + 4 + size]); at += 4 + size\n"
      "print(version, at == len(stream))\n"
      "print(zipfile.ZipFile(io.BytesIO(fields[0])).read('Formulas/Section1.m').decode())\n"
      "print(fields[1].decode(), fields[3].decode())\" '" +
      cleaned->output_path.string() + "'");
  // The seven characters say that the version is still 0 and that the fourth field ends exactly
  // where the stream does. Masking changes the size of the inner package, so a copy that kept the
  // old length in front of it would print False or fail to unpack.
  EXPECT_EQ(read.substr(0, 7), "0 True\n") << read;
  EXPECT_EQ(read.find("Sup3rS3cret"), std::string::npos) << read;
  EXPECT_EQ(read.find("dana.reports"), std::string::npos) << read;
  EXPECT_NE(read.find("section Section1;"), std::string::npos) << read;
  EXPECT_NE(read.find("select * from orders"), std::string::npos) << read;
  // Python prints the second and fourth fields on one line with a space between them, hence the
  // joined string.
  EXPECT_NE(read.find(PERMISSIONS + " " + BINDINGS), std::string::npos) << read;
  const auto after = find_package_leaks(testing_files::read_bytes(cleaned->output_path), 50, {});
  ASSERT_TRUE(after.ok()) << after.error();
  EXPECT_TRUE(after->empty());
}

// An item that is no query stream is custom XML as before; a query stream
// this reader can't follow is an error, never plain XML that would be copied
// with its formulas unread.
TEST(DataMashup, StreamsThatCannotBeFollowedAreErrors) {
  // Success holding nullopt means "not a query stream", which a caller can tell apart from an
  // error.
  EXPECT_EQ(data_mashup_texts("<root><owner>x</owner></root>").value(), std::nullopt);
  const std::string open = "<DataMashup xmlns=\"http://schemas.microsoft.com/DataMashup\">";
  // The lengths are judged before the package is opened. A declared 1000 with nothing behind it
  // runs past the end, and "more" is left over after four empty fields. With "abc" the lengths do
  // add up, so that case gets as far as the ZIP reader and reports its error.
  const std::pair<std::string, std::string> cases[] = {
      {open + "not base64!</DataMashup>", "its queries are not base64"},
      {open + "</DataMashup>", "its queries are empty"},
      {open + encode_base64("\x01\0\0\0") + "</DataMashup>", "its queries are of a version quillet can't read"},
      {open + encode_base64(Data().u32(0).u32(1000).bytes) + "</DataMashup>", "its queries' lengths don't add up"},
      {open + encode_base64(Data().u32(0).u32(0).u32(0).u32(0).u32(0).raw("more").bytes) + "</DataMashup>",
       "its queries' lengths don't add up"},
      {open + encode_base64(Data().u32(0).u32(3).raw("abc").u32(0).u32(0).u32(0).bytes) + "</DataMashup>",
       "its queries' package: Not a zip archive"},
  };
  for (const auto& [item, error] : cases) {
    const auto texts = data_mashup_texts(item);
    ASSERT_FALSE(texts.ok()) << item;
    // The whole message is compared. It names no part, because the entry's name is put in front
    // further up, as the package check's own tests expect.
    EXPECT_EQ(texts.error(), error) << item;
  }
}

}  // namespace
}  // namespace quillet
