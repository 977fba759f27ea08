// Packages built as an attacker would, to get a value past the cleaner into
// a copy called clean: parts no reader looks at, names and headers that
// readers take differently, macros the reader can't follow or that keep a
// value outside their source, queries whose stream lies. Each is either
// cleaned with every planted value gone (as Python's zipfile reads the
// copy, byte for byte and as UTF-16) or refused with nothing written.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/document_clean/package_check.hpp"
#include "app/file_clean/clean_file.hpp"
#include "app/package/zip_writer.hpp"
#include "app/text/base64.hpp"
#include "tests/support/biff_builder.hpp"
#include "tests/support/compound_file_builder.hpp"
#include "tests/support/test_files.hpp"
#include "tests/support/vba_project_builder.hpp"

namespace quillet {
namespace {

using testing_files::Data;
using testing_files::dir_end;
using testing_files::dir_module;
using testing_files::dir_start;
using testing_files::literal_container;
using testing_files::module_stream;

// The values planted; fresh ones of the kinds that are found anywhere.
const std::string EMAIL = "marta.kovac@example.org";
const std::string AWS_KEY = "AKIAZ4QW7NXRT2HKL9MV";
// Plants both values at once. read_copy looks for each on its own, so a part with only one of them
// masked still fails.
const std::string SECRETS = "owner " + EMAIL + " key " + AWS_KEY;

using Entries = std::vector<std::pair<std::string, std::string>>;

// Method 8 is deflate and 0 stores an entry as it is. Entries are written in the order given and
// names may repeat, which the case with two entries of one name depends on.
std::string package_of(const Entries& entries, std::uint16_t method = 8) {
  auto writer = ZipWriter::create();
  for (const auto& [name, content] : entries) EXPECT_TRUE(writer->add(name, content, {method, 0644}).ok()) << name;
  return writer->finish().value();
}

// Little-endian and without a byte-order mark, for ASCII text only. This is the same form that
// read_copy searches for with utf-16-le.
std::string utf16(std::string_view text) {
  std::string out;
  for (const char c : text) out += std::string{c, '\0'};
  return out;
}

const std::string RELS_NS = "http://schemas.openxmlformats.org/package/2006/relationships";
const std::string OFFICE_REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// Ids count up from rId1 in the order of the list, so the position of a pair decides which id it
// gets.
std::string relationships(const std::vector<std::pair<std::string, std::string>>& type_and_target) {
  std::string xml = "<Relationships xmlns=\"" + RELS_NS + "\">";
  int id = 0;
  for (const auto& [type, target] : type_and_target) {
    xml += "<Relationship Id=\"rId" + std::to_string(++id) + "\" Type=\"" + type + "\" Target=\"" + target + "\"/>";
  }
  return xml + "</Relationships>";
}

// A workbook with one sheet whose A1 says "kept", and `extra` after it;
// `workbook_rels` and `overrides` add to its relationships and content types.
Entries workbook(const Entries& extra = {}, const std::vector<std::pair<std::string, std::string>>& workbook_rels = {},
                 const std::string& overrides = "", const std::string& main = "xl/workbook.xml") {
  // The worksheet has to come first: it becomes rId1, the id that the sheet element in the main
  // part refers to. Relationships passed in by a case start at rId2.
  std::vector<std::pair<std::string, std::string>> rels = {{OFFICE_REL + "worksheet", "worksheets/sheet1.xml"}};
  rels.insert(rels.end(), workbook_rels.begin(), workbook_rels.end());
  // Some cases overwrite entries by index, so this order matters: 2 is the main part and 4 is the
  // worksheet. The name in `main` appears in the content types, in the package's relationships and
  // as the entry itself, and the three must agree.
  Entries entries = {
      {"[Content_Types].xml",
       "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
       "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
       "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
       "<Override PartName=\"/" + main + "\" "
       "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
       "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
       "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>" +
           overrides + "</Types>"},
      {"_rels/.rels", relationships({{OFFICE_REL + "officeDocument", main}})},
      {main,
       "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
       "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
       "<sheets><sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
      {"xl/_rels/workbook.xml.rels", relationships(rels)},
      {"xl/worksheets/sheet1.xml",
       "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
       "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>kept</t></is></c></row></sheetData></worksheet>"},
  };
  // Added at the end so that the indexes of the entries above stay the same.
  entries.insert(entries.end(), extra.begin(), extra.end());
  return entries;
}

// A workbook whose macro project is `project`, with the relationship and
// content type that name it.
std::string macro_workbook(const std::string& project) {
  // The relationship's target is relative to xl/, while the content type names the part by its
  // full path from the root. Both lead to the one entry.
  return package_of(workbook({{"xl/vbaProject.bin", project}},
                             {{"http://schemas.microsoft.com/office/2006/relationships/vbaProject", "vbaProject.bin"}},
                             "<Override PartName=\"/xl/vbaProject.bin\" ContentType=\"application/vnd.ms-office.vbaProject\"/>"));
}

// Holds no planted value. It serves the cases where the value sits somewhere other than the macro
// source, so that whatever is found there can't have come from the source.
const std::string MACRO = "Sub Main()\r\n  MsgBox \"Hello\"\r\nEnd Sub\r\n";
const std::string SECRET_MACRO = "Sub Mail()\r\n  to = \"" + EMAIL + "\"\r\n  k = \"" + AWS_KEY + "\"\r\nEnd Sub\r\n";

// A project of the modules `streams` whose module list is `dir`.
std::string project_of(const std::string& dir, Entries streams) {
  // The module list goes in as a stream named "dir", in the same container form as module source.
  // `dir` is passed unwrapped, and a case whose list is already a container has to build its
  // compound file directly.
  streams.insert(streams.begin(), {"dir", literal_container(dir)});
  return testing_files::compound_file_of(std::move(streams));
}

// A workbook's query stream of `version`, whose package field's length is
// `declared_extra` bytes longer than the field.
std::string mashup_workbook(std::uint32_t version, std::uint32_t declared_extra) {
  auto formulas = ZipWriter::create();
  // Both values sit in the address that the query fetches, so a copy made with the formulas unread
  // would still carry them.
  EXPECT_TRUE(formulas->add("Formulas/Section1.m", "section Section1;\r\nshared Q = Web.Contents(\"https://x/?mail=" +
                                                       EMAIL + "&key=" + AWS_KEY + "\");", {}).ok());
  const std::string package = formulas->finish().value();
  // Only the number grows with `extra`, the bytes stay as they are. With 3 extra, a reader takes
  // three bytes of the next length as part of the package. It then reads that length from its last
  // byte, 00, and the "<Pe" that follows, which makes about 1.7 billion, far past the end of the
  // stream.
  const auto field = [](const std::string& bytes, std::uint32_t extra = 0) {
    return Data().u32(static_cast<std::uint32_t>(bytes.size()) + extra).bytes + bytes;
  };
  // Only the package field is given the false length. The other fields are correct, so with
  // version 0 and no extra this would be a well-formed stream.
  const std::string stream = Data().u32(version).bytes + field(package, declared_extra) + field("<PermissionList/>") +
                             field(Data().u32(0).bytes + field("<Items/>") + field("")) + field("bindings");
  return package_of(workbook({{"customXml/item1.xml", "<DataMashup xmlns=\"http://schemas.microsoft.com/DataMashup\">" +
                                                          encode_base64(stream) + "</DataMashup>"}}));
}

// `bytes` with the central directory's name of `name` (its last mention)
// changed to `other`, of the same length: the local header still says `name`.
std::string rename_in_directory(std::string bytes, const std::string& name, const std::string& other) {
  // A ZIP archive keeps its central directory after the entries, so the last mention of a name is
  // the directory's. Searching from the front would hit the content types or the local header
  // instead.
  const auto at = bytes.rfind(name);
  EXPECT_NE(at, std::string::npos);
  // A name of another length would shift the bytes behind it and leave the directory's own sizes
  // and offsets wrong, and the archive would be refused for that reason instead. The two names
  // used below are both 24 characters long.
  EXPECT_EQ(name.size(), other.size());
  bytes.replace(at, name.size(), other);
  return bytes;
}

struct HostilePackage {
  // Becomes the last part of the test's name, so it must be unique in the table and made of
  // letters and digits.
  const char* name;
  // The extension matters: read_copy opens .xlsx and .xlsm copies with openpyxl, and the test
  // expects no cell value from a .docx.
  const char* file;
  // Called inside the test, so a failed EXPECT in a builder counts against that case and does not
  // fire while the table is being set up.
  std::function<std::string()> build;
  // Part of the refusal's message; nothing when a copy is made.
  std::optional<std::string> refusal;
  // Looked at only when a copy is made, because the test returns before this once a refusal is
  // confirmed.
  std::uint64_t unread_parts = 0;  // left out of the copy
};

// A case ends in one of three ways: the part is left out and counted, the value is gone with
// nothing counted as unread, or the file is refused. The macro cases that count 0 belong to the
// second kind: their project can be followed, yet it is missing from the copy because it holds a
// value.
const HostilePackage PACKAGES[] = {
    {"TextEntry", "book.xlsx", [] { return package_of(workbook({{"xl/notes.txt", SECRETS}})); }, std::nullopt, 1},
    {"TextEntryInADocument", "letter.docx",
     [] {
       // A Word package with only two entries and no relationships or content types. The text part
       // is left out here just as it is from a workbook.
       return package_of({{"word/document.xml",
                           "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                           "<w:body><w:p><w:r><w:t>kept</w:t></w:r></w:p></w:body></w:document>"},
                          {"notes.txt", SECRETS}});
     },
     std::nullopt, 1},
    {"TextUnderAPicturesName", "book.xlsx",
     [] { return package_of(workbook({{"xl/media/image1.png", "not a picture: " + SECRETS}})); }, std::nullopt, 1},
    {"PrinterSettings", "book.xlsx",
     [] {
       // The values are in UTF-16 behind a printer name and 32 zero bytes, so a search for the
       // plain bytes alone would miss them. Nothing is counted as unread in this case.
       return package_of(workbook({{"xl/printerSettings/printerSettings1.bin",
                                    utf16("HP LaserJet") + std::string(32, '\0') + utf16(SECRETS)}}));
     },
     std::nullopt, 0},
    {"LocalHeaderNamesAnotherPart", "book.xlsx",
     [] {
       // Entries are stored, not deflated, so the values lie in the file as plain bytes. By its
       // local header the entry is a worksheet, by the directory it is a .bin under xl/media.
       // Whichever name a reader goes by, another reader may see a different part.
       Entries entries = workbook();
       entries[4].second = "<worksheet><sheetData><row><c t=\"inlineStr\"><is><t>" + SECRETS +
                           "</t></is></c></row></sheetData></worksheet>";
       return rename_in_directory(package_of(entries, 0), "xl/worksheets/sheet1.xml", "xl/media/blob0000000.bin");
     },
     "this package is damaged: an entry's local header disagrees with the central directory"},
    {"TwoEntriesOfOneName", "book.xlsx",
     [] {
       // The first sheet1.xml says "kept" and the second holds the values. Readers differ in which
       // of two equal names they open, so cleaning one of them would prove nothing about the
       // other.
       Entries entries = workbook();
       entries.emplace_back("xl/worksheets/sheet1.xml", "<worksheet><sheetData><row><c t=\"inlineStr\"><is><t>" +
                                                            SECRETS + "</t></is></c></row></sheetData></worksheet>");
       return package_of(entries);
     },
     "this package is damaged: the entry \"xl/worksheets/sheet1.xml\" appears twice"},
    {"NameLeavesTheFolder", "book.xlsx", [] { return package_of(workbook({{"../../x.txt", SECRETS}})); },
     "this package is damaged: the entry \"../../x.txt\" has an unsafe name"},
    {"AbsoluteName", "book.xlsx", [] { return package_of(workbook({{"/tmp/x.txt", SECRETS}})); },
     "this package is damaged: the entry \"/tmp/x.txt\" has an unsafe name"},
    {"BackslashName", "book.xlsx", [] { return package_of(workbook({{"xl\\notes.txt", SECRETS}})); },
     "this package is damaged: the entry \"xl\\notes.txt\" has an unsafe name"},
    {"MainPartNoReaderKnows", "book.xlsx",
     [] {
       // Entry 2 is the main part, replaced by text that is not XML. Leaving it out, as with other
       // unreadable parts, would leave a package without its workbook, so the file is refused.
       Entries entries = workbook({}, {}, "", "xl/workbook.dat");
       entries[2].second = SECRETS;
       return package_of(entries);
     },
     "the part xl/workbook.dat is of a kind quillet can't read, and the file can't do without it"},
    {"ValueInAnUnknownXmlPart", "book.xlsx",
     [] { return package_of(workbook({{"xl/custom/notes.xml", "<notes><n>" + SECRETS + "</n></notes>"}})); },
     "couldn't clean this file completely"},
    {"MacrosNameAMissingModule", "book.xlsm",
     [] {
       // The list names two modules but only Module1 has a stream. The one that is present could
       // be read, yet the project goes as a whole and counts as one part.
       return macro_workbook(project_of(dir_start() + dir_module("Module1") + dir_module("Module2") + dir_end(),
                                        {{"Module1", module_stream(SECRET_MACRO)}}));
     },
     std::nullopt, 1},
    {"MacrosWithOneModuleDamaged", "book.xlsm",
     [] {
       // Module2 is intact and holds the values, so one unreadable module is enough to lose the
       // project. The literal is split after \x02 because the "da" of "damaged" would otherwise be
       // read as more hex digits.
       return macro_workbook(project_of(dir_start() + dir_module("Module1") + dir_module("Module2") + dir_end(),
                                        {{"Module1", std::string(4096, '\x07') + "\x02" "damaged"},
                                         {"Module2", module_stream(SECRET_MACRO)}}));
     },
     std::nullopt, 1},
    {"MacrosWithTheirListCutShort", "book.xlsm",
     [] {
       // The list has no end record and never mentions Module2, whose stream holds the values.
       // Going by the list alone, a reader would see only the harmless Module1.
       return macro_workbook(project_of(dir_start() + dir_module("Module1"),
                                        {{"Module1", module_stream(MACRO)}, {"Module2", module_stream(SECRET_MACRO)}}));
     },
     std::nullopt, 1},
    {"MacrosListingAModuleTwice", "book.xlsm",
     [] {
       // Fifty records point at the same stream. The project still counts as one part left out,
       // not one for each record.
       std::string dir = dir_start();
       for (int i = 0; i < 50; ++i) dir += dir_module("Module1");
       return macro_workbook(project_of(dir + dir_end(), {{"Module1", module_stream(SECRET_MACRO)}}));
     },
     std::nullopt, 1},
    {"ValueInTheCompiledCache", "book.xlsm",
     [] {
       // The module's source is said to start at byte 4096. The values and their padding fill
       // exactly the bytes before it, and the source itself is the harmless macro. A reader that
       // looks only at the source would find nothing.
       return macro_workbook(project_of(dir_start() + dir_module("Module1", 4096) + dir_end(),
                                        {{"Module1", SECRETS + std::string(4096 - SECRETS.size(), '\x07') +
                                                         literal_container(MACRO)}}));
     },
     std::nullopt, 0},
    {"ValueInTheProjectStream", "book.xlsm",
     [] {
       // The modules hold nothing. The values are in the Description line of the PROJECT stream,
       // which is plain text and not in a container.
       return macro_workbook(project_of(dir_start() + dir_module("Module1") + dir_end(),
                                        {{"Module1", module_stream(MACRO)},
                                         {"PROJECT", "ID=\"{00000000-0000-0000-0000-000000000000}\"\r\nDescription=\"" +
                                                         SECRETS + "\"\r\nModule=Module1\r\n"}}));
     },
     std::nullopt, 0},
    {"ValueInTheProjectDescription", "book.xlsm",
     [] {
       // The 4200 spaces push the module record beyond the first 4096 bytes, which is as much as
       // one chunk of a VBA container unpacks to. The list therefore has to be read across a chunk
       // boundary to find Module1.
       return macro_workbook(project_of(dir_start(SECRETS + std::string(4200, ' ')) + dir_module("Module1") + dir_end(),
                                        {{"Module1", module_stream(MACRO)}}));
     },
     std::nullopt, 0},
    {"ValueInAStreamOfAnotherName", "book.xlsm",
     [] {
       // This stream is neither the module list nor a module named in it, and its text is UTF-16,
       // so following the list never leads to it.
       return macro_workbook(project_of(dir_start() + dir_module("Module1") + dir_end(),
                                        {{"Module1", module_stream(MACRO)}, {"__SRP_2", utf16(SECRETS)}}));
     },
     std::nullopt, 0},
    {"MacroListUnpackingPastItsBudget", "book.xlsm",
     [] {
       // The list is already a container, so project_of, which would wrap it again, is bypassed.
       // Going past the budget refuses the whole file, while macros that merely can't be followed
       // are left out.
       return macro_workbook(testing_files::compound_file_of(
           {{"dir", testing_files::bomb_container(32800)}, {"Module1", module_stream(SECRET_MACRO)}}));
     },
     "the macros unpack to more than 128 MiB"},
    {"QueriesOfAnotherVersion", "book.xlsx", [] { return mashup_workbook(1, 0); },
     "customXml/item1.xml: its queries are of a version quillet can't read"},
    {"QueriesWhoseLengthLies", "book.xlsx", [] { return mashup_workbook(0, 3); },
     "customXml/item1.xml: its queries' lengths don't add up"},
};

// What Python's zipfile reads of the copy: its entries' names, then every
// planted value found in any entry (as it is and as UTF-16), then A1 of the
// first sheet as openpyxl reads it (for a workbook).
std::string read_copy(const std::filesystem::path& copy) {
  // Errors from Python are sent into the same output, so a copy that can't be opened shows up as
  // text the caller can search for "Error". The cell value is printed last, which lets the caller
  // test the end of the output. The path and the values stand in single quotes and must not
  // contain any themselves.
  return testing_files::command_output(
      "/usr/bin/python3 -c \"import sys, zipfile\n"
      "z = zipfile.ZipFile(sys.argv[1])\n"
      "print(sorted(z.namelist()))\n"
      "for value in sys.argv[2:]:\n"
      "    for name in z.namelist():\n"
      "        data = z.read(name)\n"
      "        if value.encode() in data or value.encode('utf-16-le') in data: print('found', value, 'in', name)\n"
      "if sys.argv[1].endswith(('.xlsx', '.xlsm')):\n"
      "    import openpyxl\n"
      "    print(openpyxl.load_workbook(sys.argv[1])['Data']['A1'].value)\n"
      "\" '" + copy.string() + "' '" + EMAIL + "' '" + AWS_KEY + "' 2>&1");
}

// Adds nothing to the gtest base class. It only ties the table's rows to the test below.
class HostilePackages : public testing::TestWithParam<HostilePackage> {};

TEST_P(HostilePackages, AreCleanedOfEveryValueOrRefusedWithNothingWritten) {
  const HostilePackage& attack = GetParam();
  testing_files::TempDir dir;
  const auto source = dir.path() / attack.file;
  testing_files::write_bytes(source, attack.build());

  auto cleaned = clean_file(source, 80, core::RedactionMode::Mask, {}, available_cleaners());

  if (attack.refusal) {
    // The streamed message is evaluated only when the assertion fails, which is exactly when there
    // is a result to take output_path from.
    ASSERT_FALSE(cleaned.ok()) << "a copy was written: " << read_copy(cleaned->output_path);
    EXPECT_NE(cleaned.error().find(*attack.refusal), std::string::npos) << cleaned.error();
    // The one file counted is the source. A partial copy or a leftover temporary file would make
    // it two.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "something was written";
    // A refused file has no result, so nothing below may touch `cleaned`.
    return;
  }
  ASSERT_TRUE(cleaned.ok()) << cleaned.error();
  // Checked as well as the missing values, so that a part can't disappear from the copy without
  // being reported.
  EXPECT_EQ(cleaned->unread_parts_left_out, attack.unread_parts);
  const std::string read = read_copy(cleaned->output_path);
  EXPECT_EQ(read.find("found"), std::string::npos) << read;
  // Catches a Python traceback. Without this, a copy that zipfile can't open would pass the search
  // above simply because nothing was found in it.
  EXPECT_EQ(read.find("Error"), std::string::npos) << read;
  // Macros holding or hiding a value are gone; the workbook keeps its data.
  EXPECT_EQ(read.find("vbaProject"), std::string::npos) << read;
  if (source.extension() != ".docx") {
    // The last line is A1 as openpyxl loads it, so this shows both that the copy still opens as a
    // workbook and that its data was not masked.
    EXPECT_TRUE(read.ends_with("kept\n")) << read;
  }
}

// Each row runs as its own test with the row's name at the end, such as TextEntry, so a failure
// points straight at its package.
INSTANTIATE_TEST_SUITE_P(Packages, HostilePackages, testing::ValuesIn(PACKAGES),
                         [](const testing::TestParamInfo<HostilePackage>& test) { return std::string(test.param.name); });

// A part left out takes the relationships and content types that name it
// along; pictures known by their magic number stay.
TEST(HostilePackages, APartLeftOutIsNamedNowhereAndPicturesStay) {
  testing_files::TempDir dir;
  // The eight bytes of the PNG signature followed by zeros. It is no complete image, so what keeps
  // the part is how it begins and not whether it can be decoded.
  const std::string png = std::string("\x89PNG\r\n\x1A\n", 8) + std::string(64, '\0');
  testing_files::write_bytes(
      dir.path() / "book.xlsx",
      package_of(workbook({{"xl/media/image1.png", png}, {"xl/media/notes.bin", SECRETS}},
                          {{OFFICE_REL + "image", "media/image1.png"}, {OFFICE_REL + "oleObject", "media/notes.bin"}},
                          "<Override PartName=\"/xl/media/notes.bin\" ContentType=\"application/octet-stream\"/>")));
  auto cleaned = clean_file(dir.path() / "book.xlsx", 80, core::RedactionMode::Mask, {}, available_cleaners());
  ASSERT_TRUE(cleaned.ok()) << cleaned.error();
  // Only notes.bin counts. The picture next to it in the same folder is kept.
  EXPECT_EQ(cleaned->unread_parts_left_out, 1u);
  // The second line counts "notes.bin" in the content of each remaining entry. The source names it
  // in the workbook's relationships and in the content types, so 0 means both mentions went with
  // the part.
  EXPECT_EQ(testing_files::command_output(
                "/usr/bin/python3 -c \"import sys, zipfile\n"
                "z = zipfile.ZipFile(sys.argv[1])\n"
                "print(sorted(n for n in z.namelist() if n.startswith('xl/media')))\n"
                "print(sum(z.read(n).count(b'notes.bin') for n in z.namelist()))\" '" +
                cleaned->output_path.string() + "'"),
            "['xl/media/image1.png']\n0\n");
}

// The check of a copy reads with its own reader: a part it can't read, or
// macros it can't follow, refuse the copy whatever the cleaner did.
TEST(HostilePackages, TheCheckRefusesWhatItCannotRead) {
  // These packages go to the check directly, without being cleaned first. An error here stands for
  // "can't tell", which must stay distinct from an empty list of leaks. Image1.png holding plain
  // text is refused although its name is that of a picture.
  const std::pair<const char*, std::string> cases[] = {
      {"xl/notes.txt is a part quillet can't read", package_of(workbook({{"xl/notes.txt", SECRETS}}))},
      {"xl/media/image1.png is a part quillet can't read",
       package_of(workbook({{"xl/media/image1.png", "plain text"}}))},
      {"xl/vbaProject.bin holds macros quillet can't read",
       macro_workbook(project_of(dir_start() + dir_module("Module1") + dir_module("Module2") + dir_end(),
                                 {{"Module1", module_stream(MACRO)}}))},
      {"customXml/item1.xml: its queries are of a version quillet can't read", mashup_workbook(2, 0)},
  };
  for (const auto& [message, package] : cases) {
    const auto leaks = find_package_leaks(package, 80, {});
    ASSERT_FALSE(leaks.ok()) << message;
    // Compared in full, unlike the refusals above, which are only searched for a fragment.
    EXPECT_EQ(leaks.error(), message);
  }
  // What it can read and finds nothing in passes.
  const std::string png = std::string("\x89PNG\r\n\x1A\n", 8) + std::string(64, '\0');
  // The same entry name as in the refused case, now with a PNG signature, so the content alone
  // makes the difference.
  const auto clean = find_package_leaks(package_of(workbook({{"xl/media/image1.png", png}})), 80, {});
  ASSERT_TRUE(clean.ok()) << clean.error();
  EXPECT_TRUE(clean->empty());
}

}  // namespace
}  // namespace quillet
