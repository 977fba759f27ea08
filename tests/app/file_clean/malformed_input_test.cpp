// Damaged and hostile files of every kind, each through the clean_file
// command as the interface calls it. Every one must end in a message or in
// a copy, quickly and without a crash; a failure writes nothing, and the
// source keeps every byte.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/file_clean/clean_file_command.hpp"
#include "app/package/zip_writer.hpp"
#include "app/package/zip_archive.hpp"
#include "app/pdf_clean/decode_budget.hpp"
#include "tests/support/pdf_builder.hpp"
#include "tests/support/biff_builder.hpp"
#include "tests/support/compound_file_builder.hpp"
#include "tests/support/dispatch_and_wait.hpp"
#include "tests/support/test_files.hpp"

namespace quillet {
namespace {

using testing_files::compound_file;
using testing_files::fixture;
using testing_files::read_bytes;
using testing_files::TempDir;
using testing_files::write_bytes;

// ---------------------------------------------------------------------------
// Building inputs.

using Entries = std::vector<std::pair<std::string, std::string>>;

// Packs the entries in the order given. Method 8 deflates them and 0 stores them as they are,
// which callers use when the raw bytes must stay visible in the archive. A writer failure gives an
// empty string instead of a crash; a case built on it then fails on its message or its copy,
// unless it expects what empty bytes give, "Not a zip archive".
std::string zip(const Entries& entries, std::uint16_t method = 8) {
  auto writer = ZipWriter::create();
  if (!writer.ok()) return {};
  for (const auto& [name, content] : entries) {
    if (!writer->add(name, content, ZipEntryOptions{method, 0644}).ok()) return {};
  }
  auto bytes = writer->finish();
  return bytes.ok() ? *bytes : std::string();
}

// The entries of a package with `name` replaced by `content`.
std::string with_entry(const std::string& package, const std::string& name, const std::string& content) {
  // Every entry is read out and packed again through zip(), so sizes and checksums fit the new
  // content and the order stays. The original compression methods are not kept: all entries come
  // back deflated. A name that is not in the package replaces nothing and just yields a repacked
  // copy, while an entry that can't be read gives an empty string.
  auto archive = ZipArchive::open_bytes(package);
  if (!archive.ok()) return {};
  Entries entries;
  for (std::size_t index = 0; index < archive->entry_count(); ++index) {
    auto entry = archive->entry(index);
    auto data = archive->read(index);
    if (!entry.ok() || !data.ok()) return {};
    entries.emplace_back(entry->name, entry->name == name ? content : *data);
  }
  return zip(entries);
}

// Callers add to or subtract from the answer at once, so a missing needle must not come back as
// npos: npos + 24 wraps round to 23 and would patch an unrelated byte. Aborting makes a builder
// whose output has changed shape stop loudly rather than test the wrong input.
std::size_t find_or_abort(const std::string& haystack, std::string_view needle, std::size_t from = 0) {
  const auto at = haystack.find(needle, from);
  if (at == std::string::npos) std::abort();
  return at;
}

// A one-entry deflated archive of `size` copies of `fill` between `head`
// and `tail`. With `declared` the directory and the local header claim that
// uncompressed size instead of the real one.
std::string bomb(const std::string& name, const std::string& head, std::size_t size, char fill,
                 const std::string& tail, std::optional<std::uint32_t> declared = std::nullopt) {
  // The content is built whole in memory before it is packed, so a bomb of BOMB_BYTES costs 128
  // MiB while its case runs. Head and tail let the padding sit inside an otherwise valid document.
  std::string content = head;
  content.append(size, fill);
  content += tail;
  std::string bytes = zip({{name, std::move(content)}});
  // Fixed offsets work because the archive has a single entry: its local header starts at byte 0
  // and the first central signature is its own. Both places get the same figure, so the headers
  // agree with each other and only the unpacked data contradicts them. The liar.xlsx case declares
  // 1000 bytes for 16 MiB of spaces.
  if (declared) {
    // Uncompressed size: offset 22 of the local header, 24 of the central one.
    testing_files::put32(bytes, 22, *declared);
    testing_files::put32(bytes, find_or_abort(bytes, "PK\x01\x02") + 24, *declared);
  }
  return bytes;
}

// Each bomb deflates to about a thousandth of this.
constexpr std::size_t BOMB_BYTES = std::size_t{128} << 20;

// The product is rounded down, so 0.5 of 1001 bytes keeps 500. The fraction has to lie between 0
// and 1. A zip keeps its directory at the end, so any real cut of one removes the part a reader
// looks for first.
std::string cut(const std::string& bytes, double fraction) {
  return bytes.substr(0, static_cast<std::size_t>(static_cast<double>(bytes.size()) * fraction));
}

// Billion laughs: ten levels of tenfold references, a gigabyte of "lol" when expanded.
std::string laughs_dtd(const std::string& root) {
  // Each level names the one below ten times: lol1 stands for 30 characters, lol2 for 300, and
  // lol9 for 3,000,000,000. The declaration itself stays below a kilobyte: 727 characters plus the
  // root's name. The name passed in should be that of the document's root element, since a
  // document type declaration names its root.
  std::string dtd = "<!DOCTYPE " + root + " [<!ENTITY lol0 \"lol\">";
  for (int level = 1; level <= 9; ++level) {
    dtd += "<!ENTITY lol" + std::to_string(level) + " \"";
    for (int i = 0; i < 10; ++i) dtd += "&lol" + std::to_string(level - 1) + ";";
    dtd += "\">";
  }
  return dtd + "]>";
}

// --- DOCX

constexpr const char* WORD_NS = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

// The prolog goes before the root element because a document type declaration is only allowed
// there. The body is inserted without escaping, so a case can place entity references or broken
// markup in it.
std::string word_document(const std::string& body, const std::string& prolog = "") {
  return prolog + "<w:document xmlns:w=\"" + WORD_NS + "\"><w:body>" + body + "</w:body></w:document>";
}

// The smallest package these cases need. The content types part is an empty element; the
// DocxDocumentBomb case leaves it out altogether and still expects the parser's complaint about
// word/document.xml.
std::string docx(const std::string& document_xml) {
  return zip({{"[Content_Types].xml", "<Types/>"}, {"word/document.xml", document_xml}});
}

// The text is not escaped: "&lol9;" must reach the parser as a reference, not as "&amp;lol9;".
// Callers with plain text have to avoid < and & themselves.
std::string paragraph(const std::string& text) { return "<w:p><w:r><w:t>" + text + "</w:t></w:r></w:p>"; }

// --- XLSX

constexpr const char* SHEET_NS = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr const char* RELS_NS = "http://schemas.openxmlformats.org/package/2006/relationships";
// Only a prefix: relationship() appends the last part, such as "worksheet" or "sharedStrings", so
// the closing slash has to stay.
constexpr const char* REL_TYPE = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

std::string relationship(const std::string& id, const std::string& type, const std::string& target) {
  return "<Relationship Id=\"" + id + "\" Type=\"" + REL_TYPE + type + "\" Target=\"" + target + "\"/>";
}

// All cells land in row 1, so their references should read A1, B1 and so on. As in
// word_document(), the prolog precedes the root and nothing is escaped.
std::string sheet_xml(const std::string& cells, const std::string& prolog = "") {
  return prolog + "<worksheet xmlns=\"" + SHEET_NS + "\"><sheetData><row r=\"1\">" + cells +
         "</row></sheetData></worksheet>";
}

std::string shared_strings_xml(const std::string& items) {
  // The result stays on one line because a case expects an exact column. The opening tag takes 71
  // characters, "<si><t>" 7 and the address 15, so the name in the wrong closing tag starts at
  // column 95, counted from 0. Another attribute or a line break here changes that expected
  // message.
  return "<sst xmlns=\"" + std::string(SHEET_NS) + "\">" + items + "</sst>";
}

// A workbook of one sheet "S" that the spreadsheet reader also accepts.
std::string xlsx(const std::string& sheet, const std::string& shared_strings) {
  // The relationship ids tie the parts together: r:id="rId1" in the workbook must match rId1 in
  // the workbook's own relationships. The rId1 in _rels/.rels is a separate one, as ids only need
  // to be unique within one relationships part. The sheet and the shared strings are taken as they
  // come, so either may be empty or malformed.
  return zip({
      {"_rels/.rels", "<Relationships xmlns=\"" + std::string(RELS_NS) + "\">" +
                          relationship("rId1", "officeDocument", "xl/workbook.xml") + "</Relationships>"},
      {"xl/workbook.xml", "<workbook xmlns=\"" + std::string(SHEET_NS) +
                              "\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                              "<sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
      {"xl/_rels/workbook.xml.rels", "<Relationships xmlns=\"" + std::string(RELS_NS) + "\">" +
                                         relationship("rId1", "worksheet", "worksheets/sheet1.xml") +
                                         relationship("rId2", "sharedStrings", "sharedStrings.xml") +
                                         "</Relationships>"},
      {"xl/sharedStrings.xml", shared_strings},
      {"xl/worksheets/sheet1.xml", sheet},
  });
}

// The address is string 0 of the table. A cell of type "s" with value 0 shows it, and higher
// indexes point past the end.
const std::string ONE_ADDRESS = shared_strings_xml("<si><t>ann@example.com</t></si>");

// --- ODS

std::string ods_content(const std::string& rows, const std::string& prolog = "") {
  // Two expected messages depend on this exact text. Without a prolog, 272 characters come before
  // the rows, and "<table:table-row>" puts the first cell at column 289, counted from 0. With the
  // 750 characters of laughs_dtd() in front that becomes 1039, the column the entity case expects.
  // In tags.ods the 82-character cell and "</" lead to column 373.
  return prolog +
         "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
         "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
         "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:spreadsheet>"
         "<table:table table:name=\"S\">" +
         rows + "</table:table></office:spreadsheet></office:body></office:document-content>";
}

// The mimetype entry comes first and is stored, the layout OpenDocument prescribes for its
// packages. Method 0 applies to the whole archive, so content.xml is stored as well.
std::string ods(const std::string& content_xml) {
  return zip({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}, {"content.xml", content_xml}}, 0);
}

// The attributes are appended straight after the value type, so a caller's string must begin with
// a space, as in " table:number-columns-repeated=...".
std::string string_cell(const std::string& text, const std::string& attributes = "") {
  return "<table:table-cell office:value-type=\"string\"" + attributes + "><text:p>" + text +
         "</text:p></table:table-cell>";
}

// --- XLS

using testing_files::biff_record;
using testing_files::Data;

std::string bof(std::uint16_t substream) { return biff_record(biff8::BOF, testing_files::bof(substream).bytes); }
// Closes the globals and the sheet alike. The XlsGlobalsWithoutEnd case leaves it out and expects
// the stream to be called truncated.
const std::string END = biff_record(biff8::END, "");

// One 8-bit string as the shared string table stores it: count, flags, characters.
Data narrow(const std::string& text) { return Data().u16(static_cast<std::uint16_t>(text.size())).u8(0).raw(text); }

// The cell holds no text, just an index into the shared string table, and nothing here checks that
// the index exists. The continue.xls case uses that: it asks for string 7 of a table that declares
// two.
std::string label_sst(std::uint16_t column, std::uint32_t index) {
  return biff_record(biff8::LABELSST, Data().cell(0, column).u32(index).bytes);
}

// A BIFF8 workbook: the globals' extra records, then one sheet "S" whose
// BOUNDSHEET points at its BOF.
std::string xls(const std::string& global_records, const std::string& sheet_records) {
  // The body is the offset of the sheet's BOF, two bytes of visibility and type left at zero, then
  // the name as a length of 1, a flag byte and "S". A longer name needs a new length byte.
  const auto boundsheet = [](std::uint32_t offset) {
    return biff_record(biff8::BOUNDSHEET, Data().u32(offset).u16(0).u8(1).u8(0).raw("S").bytes);
  };
  // The offset depends on the length of the globals, which contain the offset. A first pass with
  // offset 0 measures them; since the field has four bytes whatever its value, the second pass
  // with the real offset comes out equally long. The sheet's BOF, appended right after the
  // globals, therefore starts exactly at `length`.
  const std::size_t length = (bof(biff8::GLOBALS) + boundsheet(0) + global_records + END).size();
  const std::string globals = bof(biff8::GLOBALS) + boundsheet(static_cast<std::uint32_t>(length)) + global_records + END;
  return compound_file(globals + bof(biff8::WORKSHEET) + sheet_records + END);
}

// --- PDF

using testing_pdf::one_page_objects;
using testing_pdf::one_page_pdf;
using testing_pdf::pdf;
using testing_pdf::stream;

// Draws with font /F1, so a page or form that uses it needs that name in its resources. Cases that
// write their own resources point /F1 at object 5; the extra objects they hand to one_page_pdf()
// are numbered from 6.
const std::string SHOW_ADDRESS = "BT /F1 12 Tf 72 700 Td (Mail ann@example.com today) Tj ET";

// Every cross-reference offset and the startxref pointer lead nowhere.
std::string broken_xref(std::string bytes) {
  // An in-use row is ten digits of offset followed by " 00000 n ", so the digits begin 10
  // characters before the match. The replacement has the same width, which keeps the rows aligned,
  // and offset 3 falls inside the %PDF header. Free rows end in "f" and are not touched. Stepping
  // on by 9, the length of the needle, moves past the row just changed.
  for (std::size_t at = find_or_abort(bytes, "xref\n0 "); (at = bytes.find(" 00000 n ", at)) != std::string::npos;
       at += 9) {
    bytes.replace(at - 10, 10, "0000000003");
  }
  // "startxref\n" has 10 characters, so `pointer` is the first digit of the number, which is
  // replaced up to the end of its line. The new number may be shorter than the old one; that
  // shifts only what follows it.
  const std::size_t pointer = find_or_abort(bytes, "startxref\n") + 10;
  bytes.replace(pointer, bytes.find('\n', pointer) - pointer, "77");
  return bytes;
}

// `head`, then `size` spaces, deflated a megabyte at a time: a stream bomb
// of about a thousandth of its size.
std::string deflated_spaces(std::size_t size, const std::string& head = "") {
  z_stream z{};
  if (deflateInit(&z, Z_BEST_SPEED) != Z_OK) std::abort();
  // One block is fed in again and again, so the decoded size never has to exist in memory: the
  // cost is this megabyte plus the small compressed output.
  const std::string block(std::size_t{1} << 20, ' ');
  std::string out;
  char buffer[1 << 16];
  // A full output buffer means deflate may have more to deliver, so the call repeats until some
  // room is left over. By then the piece is consumed, or, with Z_FINISH, the stream's end has been
  // written.
  const auto put = [&](const std::string& data, std::size_t piece, int flush) {
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(piece);
    do {
      z.next_out = reinterpret_cast<Bytef*>(buffer);
      z.avail_out = sizeof buffer;
      deflate(&z, flush);
      out.append(buffer, sizeof buffer - z.avail_out);
    } while (z.avail_out == 0);
  };
  // Exactly one piece may carry Z_FINISH, and it has to be the last. With a size of 0 the loop
  // below does not run, so the head itself must end the stream. With 2.5 MiB the loop sends 1, 1
  // and 0.5 MiB, and the third piece ends it.
  put(head, head.size(), size == 0 ? Z_FINISH : Z_NO_FLUSH);
  for (std::size_t left = size; left > 0;) {
    const std::size_t piece = std::min(left, block.size());
    left -= piece;
    put(block, piece, left == 0 ? Z_FINISH : Z_NO_FLUSH);
  }
  deflateEnd(&z);
  return out;
}

// A PDF 1.5 file whose objects are written plainly except the last, which
// is packed into an object stream padded with `padding` spaces; a
// cross-reference stream lists them all, deflated with `xref_padding`
// spaces after its rows when that is not zero.
std::string pdf_with_packed_object(const std::vector<std::string>& objects, std::size_t padding,
                                   std::size_t xref_padding = 0) {
  // Objects are numbered from 1, so object n is objects[n - 1] and the last one's number equals
  // the count. With five objects, 5 is packed, 6 is the object stream and 7 the cross-reference
  // stream. The list must not be empty.
  const std::size_t packed = objects.size();  // its number
  const std::size_t object_stream = packed + 1;
  const std::size_t xref_stream = packed + 2;
  std::string out = "%PDF-1.5\n";
  // Slot 0 and the slot of the packed object keep their zeros. Neither is read: the first row is
  // the free entry, and a packed object is located through its stream instead of an offset.
  std::vector<std::size_t> offsets(xref_stream + 1, 0);
  for (std::size_t number = 1; number < packed; ++number) {
    offsets[number] = out.size();
    out += std::to_string(number) + " 0 obj\n" + objects[number - 1] + "\nendobj\n";
  }
  // An object stream opens with pairs of object number and offset, the offset counted from /First.
  // For object 5 this is "5 0 ", and /First is its length, 4. The padding follows the object, so
  // it enlarges the decoded stream without changing what the object says.
  const std::string index = std::to_string(packed) + " 0 ";
  const std::string data = deflated_spaces(padding, index + objects.back());
  offsets[object_stream] = out.size();
  out += std::to_string(object_stream) + " 0 obj\n<< /Type /ObjStm /N 1 /First " + std::to_string(index.size()) +
         " /Filter /FlateDecode /Length " + std::to_string(data.size()) + " >>\nstream\n" + data +
         "\nendstream\nendobj\n";
  // Taken before anything of this object is written, because the table has a row for the stream
  // that holds it, and startxref at the end gives the same offset.
  offsets[xref_stream] = out.size();
  // Rows of 1 + 4 + 2 bytes: type, offset or object stream, generation or index.
  std::string rows;
  // Numbers are written high byte first, in the widths that /W [1 4 2] announces. row(1, 300, 0)
  // gives 01 00 00 01 2C 00 00. The widths here and in the dictionary must change together.
  const auto row = [&rows](unsigned type, std::size_t field, unsigned second) {
    rows += static_cast<char>(type);
    for (int shift = 24; shift >= 0; shift -= 8) rows += static_cast<char>((field >> shift) & 0xFF);
    rows += static_cast<char>((second >> 8) & 0xFF);
    rows += static_cast<char>(second & 0xFF);
  };
  // Type 0 is the head of the free list, with generation 65535; type 1 gives a byte offset; type 2
  // names the object stream and the index in it, 0 for its only object. The loop includes
  // xref_stream, so the row count matches /Size: with five objects, 8 rows or 56 bytes.
  for (std::size_t number = 0; number <= xref_stream; ++number) {
    if (number == 0) row(0, 0, 65535);
    else if (number == packed) row(2, object_stream, 0);
    else row(1, offsets[number], 0);
  }
  // Must come before the dictionary is written, since /Length counts the compressed bytes. The
  // spaces lie behind the rows that /Size calls for, so with a small padding the table still reads
  // the same, as the PdfPackedFontWithinBudget case expects.
  if (xref_padding > 0) rows = deflated_spaces(xref_padding, rows);
  out += std::to_string(xref_stream) + " 0 obj\n<< /Type /XRef /Size " + std::to_string(xref_stream + 1) +
         " /W [1 4 2] /Root 1 0 R" + (xref_padding > 0 ? " /Filter /FlateDecode" : "") + " /Length " +
         std::to_string(rows.size()) + " >>\nstream\n" + rows +
         "\nendstream\nendobj\nstartxref\n" + std::to_string(offsets[xref_stream]) + "\n%%EOF\n";
  return out;
}

// One megabyte past the per-stream limit.
const std::size_t PAST_STREAM_LIMIT = static_cast<std::size_t>(pdf::MAX_STREAM_BYTES) + (std::size_t{1} << 20);

// A Flate stream past the per-stream limit.
std::string stream_bomb(const std::string& dictionary) {
  // Spaces are harmless white space in page content, so nothing but the decoded size gives a
  // reader cause to refuse the stream.
  return stream(dictionary + " /Filter /FlateDecode", deflated_spaces(PAST_STREAM_LIMIT));
}

// Each form brings its own resources, so forms can name each other. In cycle.pdf object 6 draws 7,
// while 7 draws 6 and itself; the two addresses must still be counted once each, for 2 findings.
std::string form(const std::string& resources, const std::string& content) {
  return stream("/Type /XObject /Subtype /Form /BBox [0 0 612 792] /Resources << " + resources + " >>", content);
}

// Writes one entry per glyph, so widths(3, 600) gives "[600 600 600 ]". The space before the
// bracket is legal in a PDF array.
std::string widths(std::size_t count, int width) {
  std::string out = "[";
  for (std::size_t i = 0; i < count; ++i) out += std::to_string(width) + " ";
  return out + "]";
}

// ---------------------------------------------------------------------------
// The table.

const std::string NOT_TEXT_TAIL =
    "). quillet can clean plain text/code files, PDF, DOCX, XLSX/XLSM, legacy XLS, and ODS spreadsheets.";

// The parenthesis opened here is closed by the first character of NOT_TEXT_TAIL.
std::string not_text(const std::string& reason) {
  return "file error: couldn't read this file as text (" + reason + NOT_TEXT_TAIL;
}
// Built during start-up from NOT_TEXT_TAIL, so it has to stay below it: objects at this level are
// initialised in the order they are written, and a string used before its turn is not yet
// constructed.
const std::string NOT_UTF8 = not_text("stream did not contain valid UTF-8");

// What the test puts at the path before it cleans. For Directory and Nothing the bytes of the case
// are never asked for.
enum class Source { File, Directory, Nothing };

// A non-empty error selects the failure branch of the test, and the other members are then
// ignored. Both helpers below fill the members by position, so a new or moved member has to be
// matched there.
struct Expect {
  std::string error;  // the whole answer when cleaning must fail
  std::string copy;   // otherwise the copy's file name
  bool format_preserved = true;
  // Without a value the count is not compared, which differs from expecting 0. The same holds for
  // copy_bytes: an empty string demands an empty copy, as for empty.txt, while no value skips the
  // check.
  std::optional<std::uint64_t> findings;
  std::optional<std::string> copy_bytes;  // the copy's exact content, where it is short
};

Expect fails(std::string error) { return Expect{std::move(error), {}, true, std::nullopt, std::nullopt}; }
Expect copies(std::string copy, bool format_preserved, std::optional<std::uint64_t> findings,
              std::optional<std::string> bytes = std::nullopt) {
  return Expect{{}, std::move(copy), format_preserved, findings, std::move(bytes)};
}

// The label becomes part of the test's name, so it must be unique and made of letters, digits and
// underscores. The extension in `file` matters too: a workbook from xlsx() named index.xlsx is
// expected to come back as a workbook, and one named INDEX.XLS as text. The bytes come from a
// function so that large inputs can wait until their own test runs.
struct Case {
  std::string label;
  std::string file;
  std::function<std::string()> bytes;
  Expect expect;
  Source source = Source::File;
};

// GoogleTest finds this through the namespace of Case. Without it, a failing case would be shown
// as a dump of the struct's raw bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.file; }

// The argument is evaluated while the table is being built, so this suits small inputs; bombs use
// a lambda of their own. A plain character literal ends at its first zero byte on the way into the
// string, which is why the UTF-16 case passes its length of 6.
std::function<std::string()> literal(std::string bytes) {
  return [bytes = std::move(bytes)] { return bytes; };
}
// Only the name is kept; the fixture is read when the case runs.
std::function<std::string()> from_fixture(std::string name) {
  return [name = std::move(name)] { return read_bytes(fixture(name)); };
}

std::vector<Case> cases() {
  const std::string masked = "[Masked_Email_1]";
  // A count past any real sheet keeps the cell's text once.
  const std::string once = "# S\nx\n\n";

  // Some literals are split because a hex escape takes in every hex digit that follows: "\xE9" and
  // "e" written together would be read as one escape, \xE9e.
  return {
      // --- Plain text: UTF-8 or nothing.
      {"Latin1Text", "menu.txt", literal("caf\xE9 cr\xE8me br\xFB" "l\xE9" "e\n"), fails(NOT_UTF8)},
      {"InvalidUtf8Sequences", "log.txt",
       literal("lone continuation \x80, overlong \xC0\xAF, surrogate \xED\xA0\x80, five bytes \xF8\x88\x80\x80\x80"),
       fails(NOT_UTF8)},
      {"Utf8CutMidCharacter", "cut.md", literal("price: 5 \xE2\x82"), fails(NOT_UTF8)},
      {"Utf16Text", "wide.txt", literal(std::string("\xFF\xFEh\0i\0", 6)), fails(NOT_UTF8)},
      {"EmptyText", "empty.txt", literal(""), copies("empty.clean.txt", true, 0, "")},
      {"DirectoryAsPath", "folder.txt", literal(""), fails(not_text("Is a directory (os error 21)")),
       Source::Directory},
      {"MissingPath", "gone.txt", literal(""), fails(not_text("No such file or directory (os error 2)")),
       Source::Nothing},
      {"XlsbIsReadAsAWorkbook", "numbers.xlsb", from_fixture("numbers.xlsb"), copies("numbers.clean.txt", false, std::nullopt)},

      // --- DOCX
      {"EmptyDocx", "empty.docx", literal(""), fails("file error: couldn't parse DOCX: Not a zip archive")},
      {"TruncatedDocx", "cut.docx", [] { return cut(read_bytes(fixture("docx/plain.docx")), 0.6); },
       fails("file error: couldn't parse DOCX: Not a zip archive")},
      {"DocxWithoutMainDocument", "nomain.docx",
       literal(zip({{"[Content_Types].xml", "<Types/>"}, {"word/styles.xml", "<w:styles/>"}})),
       fails("file error: couldn't parse DOCX: the package has no word/document.xml")},
      {"DocxMismatchedTags", "tags.docx",
       literal(docx("<w:document xmlns:w=\"" + std::string(WORD_NS) + "\"><w:body><w:p></w:body></w:p>")),
       fails("file error: couldn't parse DOCX: mismatched tag at line 1, column 98")},
      {"DocxEmptyMainDocument", "blank.docx", literal(docx("")),
       fails("file error: couldn't parse DOCX: no element found at line 1, column 0")},
      {"DocxEntityExpansion", "laughs.docx",
       literal(docx(word_document(paragraph("&lol9;") + paragraph("ann@example.com"), laughs_dtd("w:document")))),
       fails("file error: couldn't parse DOCX: document type declarations are not allowed at line 1")},
      {"DocxThatIsAPdf", "report.docx", from_fixture("letter.pdf"),
       fails("file error: couldn't parse DOCX: Not a zip archive")},
      {"DocxDocumentBomb", "bomb.docx",
       [] { return bomb("word/document.xml", "", BOMB_BYTES, '\0', ""); },
       fails("file error: couldn't parse DOCX: not well-formed (invalid token) at line 1, column 0")},

      // --- XLSX
      {"EmptyXlsx", "empty.xlsx", literal(""), fails("file error: couldn't open spreadsheet: Not a zip archive")},
      {"TruncatedXlsx", "cut.xlsx", [] { return cut(read_bytes(fixture("people.xlsx")), 0.5); },
       fails("file error: couldn't open spreadsheet: Not a zip archive")},
      {"XlsxMismatchedTags", "tags.xlsx",
       literal(xlsx(sheet_xml(""), shared_strings_xml("<si><t>ann@example.com</si></t>"))),
       fails("file error: couldn't parse spreadsheet XML: mismatched tag at line 1, column 95")},
      {"XlsxEmptySharedStrings", "blank.xlsx", literal(xlsx(sheet_xml(""), "")),
       fails("file error: couldn't parse spreadsheet XML: no element found at line 1, column 0")},
      {"XlsxEntityInText", "laughs.xlsx",
       literal(xlsx(sheet_xml(""), laughs_dtd("sst") + shared_strings_xml("<si><t>&lol9;</t></si><si><t>ann@example.com</t></si>"))),
       fails("file error: couldn't parse spreadsheet XML: document type declarations are not allowed at line 1")},
      {"XlsxEntityInAttribute", "attribute.xlsx",
       literal(xlsx(sheet_xml("<c r=\"A1\" s=\"&lol9;\"/>", laughs_dtd("worksheet")), ONE_ADDRESS)),
       fails("file error: couldn't parse spreadsheet XML: document type declarations are not allowed at line 1")},
      {"XlsxSharedStringsBomb", "bomb.xlsx",
       [] { return bomb("xl/sharedStrings.xml", "", BOMB_BYTES, '\0', ""); },
       fails("file error: couldn't parse spreadsheet XML: not well-formed (invalid token) at line 1, column 0")},
      {"XlsxEntryLargerThanDeclared", "liar.xlsx",
       [] { return bomb("xl/sharedStrings.xml", "", std::size_t{16} << 20, ' ', "", 1000); },
       fails("file error: couldn't read spreadsheet: Zip archive inconsistent")},
      {"XlsxSharedStringIndexOutOfRange", "index.xlsx",
       literal(xlsx(sheet_xml("<c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>4294967295</v></c>"),
                    ONE_ADDRESS)),
       copies("index.clean.xlsx", true, 1)},
      {"SharedStringIndexOutOfRangeAsText", "INDEX.XLS",
       literal(xlsx(sheet_xml("<c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>99999999999</v></c>"
                              "<c r=\"C1\"><v>7</v></c>"),
                    ONE_ADDRESS)),
       copies("INDEX.clean.txt", false, 1, "# S\n" + masked + "\t\t7\n\n")},
      {"XlsxCorruptedEntryData", "crc.xlsx",
       [] {
         // Stored, so the address can be found in the archive's bytes. Swapping one letter for
         // another leaves all sizes and offsets right.
         std::string bytes = zip({{"xl/sharedStrings.xml", ONE_ADDRESS}}, 0);
         bytes[find_or_abort(bytes, "ann@")] = 'A';  // stored: the CRC no longer matches
         return bytes;
       },
       fails("file error: couldn't read spreadsheet: CRC error")},

      // --- ODS
      {"EmptyOds", "empty.ods", literal(""), fails("file error: couldn't open spreadsheet: Not a zip archive")},
      {"TruncatedOds", "cut.ods", [] { return cut(read_bytes(fixture("budget.ods")), 0.5); },
       fails("file error: couldn't open spreadsheet: Not a zip archive")},
      {"OdsWithoutContent", "nocontent.ods", literal(zip({{"mimetype", "x"}, {"styles.xml", "<a/>"}})),
       fails("file error: couldn't open spreadsheet: no entry content.xml")},
      {"OdsMismatchedTags", "tags.ods",
       literal(ods(ods_content("<table:table-row>" + string_cell("x") + "</table:table>"))),
       fails("file error: couldn't open spreadsheet: mismatched tag at line 1, column 373")},
      {"OdsEntityInAttribute", "attribute.ods",
       literal(ods(ods_content("<table:table-row>" + string_cell("x", " table:style-name=\"&lol9;\"") +
                                   "</table:table-row>",
                               laughs_dtd("office:document-content")))),
       fails("file error: couldn't open spreadsheet: limit on input amplification factor (from DTD and "
             "entities) breached at line 1, column 1039")},
      {"OdsColumnsRepeatedBeyondTheGrid", "wide.ods",
       literal(ods(ods_content("<table:table-row>" +
                               string_cell("x", " table:number-columns-repeated=\"4294967295\"") +
                               "</table:table-row>"))),
       copies("wide.clean.txt", false, 0, once)},
      {"OdsRowsAndColumnsRepeatedBeyondTheGrid", "huge.ods",
       literal(ods(ods_content("<table:table-row table:number-rows-repeated=\"18446744073709551615\">" +
                               string_cell("x", " table:number-columns-repeated=\"1000000000\"") +
                               "</table:table-row>"))),
       copies("huge.clean.txt", false, 0, once)},
      {"OdsContentBomb", "bomb.ods",
       [] {
         // The padding goes in front of <office:body>, after the root's opening tag with its
         // namespaces, where white space carries no meaning. The content therefore unpacks to over
         // 128 MiB and still holds a single cell, and the copy must be as short as for a normal
         // sheet.
         const std::string content = ods_content("<table:table-row>" + string_cell("ann@example.com") +
                                                 "</table:table-row>");
         const auto split = content.find("<office:body>");
         return bomb("content.xml", content.substr(0, split), BOMB_BYTES, ' ', content.substr(split));
       },
       copies("bomb.clean.txt", false, 1, "# S\n" + masked + "\n\n")},

      // --- XLS
      {"EmptyXls", "empty.xls", literal(""), fails("file error: couldn't open spreadsheet: not an OLE2 compound file")},
      {"TruncatedCompoundFile", "cut.xls", [] { return cut(read_bytes(fixture("mixed.xls")), 0.5); },
       fails("file error: couldn't open spreadsheet: damaged compound file: sector out of range")},
      {"XlsSharedStringsCutShort", "sst.xls",
       literal(xls(biff_record(biff8::SST, Data().u32(1).u32(3).u16(50).u8(0).raw("ann@").bytes), label_sst(0, 0))),
       fails("file error: couldn't open spreadsheet: damaged shared string table")},
      {"XlsSharedStringOverContinue", "continue.xls",
       literal(xls(biff_record(biff8::SST, Data().u32(2).u32(2).raw(narrow("ann@example.com").bytes.substr(0, 8)).bytes) +
                       biff_record(biff8::CONTINUE, Data().u8(0).raw("xample.com").bytes) +
                       biff_record(biff8::CONTINUE, Data().u16(40).u8(0).raw("cut").bytes),
                   label_sst(0, 0) + label_sst(1, 1) + label_sst(2, 7))),
       copies("continue.clean.txt", false, 1, "# S\n" + masked + "\n\n")},
      {"XlsEmptyContinue", "nothing.xls",
       literal(xls(biff_record(biff8::SST, Data().u32(1).u32(1).u16(15).u8(0).bytes) + biff_record(biff8::CONTINUE, ""), label_sst(0, 0))),
       fails("file error: couldn't open spreadsheet: damaged shared string table")},
      {"XlsGlobalsWithoutEnd", "open.xls", literal(compound_file(bof(biff8::GLOBALS) + biff_record(biff8::DATEMODE, Data().u16(0).bytes))),
       fails("file error: couldn't open spreadsheet: the workbook stream is truncated")},
      {"XlsPasswordProtected", "locked.xls", literal(xls(biff_record(biff8::FILEPASS, std::string(6, '\0')), "")),
       fails("file error: couldn't open spreadsheet: the workbook is password-protected")},
      {"XlsbWithTruncatedRecordsAsText", "NUMBERS.XLS",
       [] {
         // The last 7 bytes of the sheet part are dropped and the package is packed anew, so the
         // zip layer finds nothing wrong and the failure has to come from the sheet's own records.
         const std::string book = read_bytes(fixture("numbers.xlsb"));
         auto archive = ZipArchive::open_bytes(book);
         const std::string sheet = archive.ok() ? archive->read("xl/worksheets/sheet1.bin").value() : "";
         return with_entry(book, "xl/worksheets/sheet1.bin", sheet.substr(0, sheet.size() - 7));
       },
       // A sheet that can't be read may hold text: no copy without it.
       fails("file error: couldn't open spreadsheet: sheet Numbers: damaged worksheet part")},

      // --- PDF: what the redactor can't rewrite falls back to its text.
      {"EmptyPdf", "empty.pdf", literal(""),
       fails("file error: couldn't read PDF: not a PDF document or damaged")},
      {"PdfThatIsAZip", "scan.pdf", from_fixture("people.xlsx"),
       fails("file error: couldn't read PDF: not a PDF document or damaged")},
      {"UserPasswordPdf", "locked.pdf", from_fixture("locked.pdf"),
       fails("file error: couldn't read PDF: the document is encrypted")},
      {"PdfBrokenXref", "xref.pdf", literal(broken_xref(one_page_pdf(SHOW_ADDRESS))),
       copies("xref.clean.pdf", true, 1)},
      {"PdfCutBeforeItsEnd", "tail.pdf",
       [] {
         // What is lost is the startxref pointer and the end marker. The table and the trailer
         // before it survive, and the case expects a cleaned PDF.
         const std::string whole = one_page_pdf(SHOW_ADDRESS);
         return whole.substr(0, find_or_abort(whole, "startxref"));
       },
       copies("tail.clean.pdf", true, 1)},
      {"PdfCutBeforeItsXref", "cut.pdf",
       [] {
         // This cut also takes the table and the trailer, whose /Root names the catalog, and here
         // a refusal is expected.
         const std::string whole = one_page_pdf(SHOW_ADDRESS);
         return whole.substr(0, find_or_abort(whole, "xref\n0 "));
       },
       fails("file error: couldn't read PDF: not a PDF document or damaged")},
      {"PdfCutInsideContentStream", "midstream.pdf",
       [] {
         // Keeps "an" of the address: the text string, the stream and the object are all left
         // open, and whatever came later in the file is gone.
         const std::string whole = one_page_pdf(SHOW_ADDRESS);
         return whole.substr(0, find_or_abort(whole, "ann@") + 2);
       },
       fails("file error: couldn't read PDF: not a PDF document or damaged")},
      {"PdfGarbageContentStream", "garbage.pdf",
       literal(one_page_pdf(SHOW_ADDRESS + std::string("\n\x01\x02\xFF <zz> ]]] } {{ (unclosed"))),
       copies("garbage.clean.pdf", true, 1)},
      // A stream past its budget makes the document a bomb: refused at once,
      // whether it is a page's content or a form the walk would read raw.
      {"PdfContentStreamBomb", "bomb.pdf",
       [] {
         // The page has no resources, and needs none: the refusal rests on the decoded size of
         // object 4, its content.
         return pdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                     "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R >>", stream_bomb("")});
       },
       fails("file error: refused this PDF: a stream decodes to more than 256 MiB")},
      // qpdf itself inflates an object stream when an object in it is read.
      {"PdfObjectStreamBomb", "objstm.pdf",
       [] { return pdf_with_packed_object(one_page_objects(SHOW_ADDRESS), PAST_STREAM_LIMIT); },
       fails("file error: refused this PDF: a stream decodes to more than 256 MiB")},
      {"PdfCrossReferenceStreamBomb", "xrefbomb.pdf",
       [] { return pdf_with_packed_object(one_page_objects(SHOW_ADDRESS), 0, PAST_STREAM_LIMIT); },
       fails("file error: refused this PDF: a stream decodes to more than 256 MiB")},
      {"PdfPackedFontWithinBudget", "packed.pdf",
       [] { return pdf_with_packed_object(one_page_objects(SHOW_ADDRESS), 1000, 1000); },
       copies("packed.clean.pdf", true, 1)},
      {"PdfFormBomb", "formbomb.pdf",
       [] {
         // The page's own content is short; only the form, object 6, goes past the limit. The
         // address drawn after it must not lead to a partial copy.
         return one_page_pdf("q /FA Do Q " + SHOW_ADDRESS, "/Font << /F1 5 0 R >> /XObject << /FA 6 0 R >>",
                             {stream_bomb("/Type /XObject /Subtype /Form /BBox [0 0 612 792]")});
       },
       fails("file error: refused this PDF: a stream decodes to more than 256 MiB")},
      // A page tree qpdf would list forever, or copy a page for every time
      // it is named: refused before it is listed.
      {"PdfPageTreeHoldsItself", "tree.pdf",
       [] {
         // objects[1] is object 2, the root of the page tree. Its /Kids lists object 2 itself
         // ahead of the real page, and /Count claims 2147483647 pages, the largest signed 32-bit
         // number.
         auto objects = one_page_objects(SHOW_ADDRESS);
         objects[1] = "<< /Type /Pages /Kids [2 0 R 3 0 R] /Count 2147483647 >>";
         return pdf(objects);
       },
       fails("file error: refused this PDF: its page tree contains itself")},
      {"PdfOnePageNamedThousandsOfTimes", "kids.pdf",
       [] {
         auto objects = one_page_objects(SHOW_ADDRESS);
         std::string kids;
         // Page 3 is named 1002 times, which makes 1001 repeats after the first, so the limit of
         // 1000 is passed whether or not the first naming counts.
         for (int i = 0; i < 1002; ++i) kids += "3 0 R ";
         objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count 1002 >>";
         return pdf(objects);
       },
       fails("file error: refused this PDF: its page tree names the same pages more than 1000 times")},
      // qpdf builds every level of a nested operand at once: the redactor
      // doesn't read such a page, and its text is cleaned as text.
      {"PdfDeeplyNestedOperands", "nested.pdf",
       literal(one_page_pdf(std::string(300, '[') + std::string(300, ']') + " pop " + SHOW_ADDRESS)),
       copies("nested.clean.txt", false, 1)},
      {"PdfCyclicForms", "cycle.pdf",
       literal(one_page_pdf(
           "q /FA Do Q", "/Font << /F1 5 0 R >> /XObject << /FA 6 0 R >>",
           {form("/Font << /F1 5 0 R >> /XObject << /FB 7 0 R >>", "/FB Do " + SHOW_ADDRESS),
            form("/Font << /F1 5 0 R >> /XObject << /FA 6 0 R /FB 7 0 R >>",
                 "/FA Do /FB Do BT /F1 12 Tf 72 650 Td (or bob@example.org) Tj ET")})),
       copies("cycle.clean.pdf", true, 2)},
      {"PdfHugeWidthArrays", "widths.pdf",
       literal(one_page_pdf(
           "BT /F2 12 Tf 72 700 Td (Mail ann@example.com today) Tj /F3 12 Tf <00410042> Tj ET",
           "/Font << /F2 6 0 R /F3 7 0 R >>",
           {"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /FirstChar 9223372036854775807 "
            "/LastChar -9223372036854775807 /Widths " +
                widths(5000, 600) + " >>",
            "<< /Type /Font /Subtype /Type0 /BaseFont /X /Encoding /Identity-H /DescendantFonts [<< /Type /Font "
            "/Subtype /CIDFontType2 /BaseFont /X /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) "
            "/Supplement 0 >> /W [0 " +
                widths(20000, 500) +
                " 0 4294967295 250 4294967290 4294967295 [1 2 3 4 5 6 7 8] -5 1e30 100] >>] >>"})),
       copies("widths.clean.pdf", true, 1)},
  };
}

// ---------------------------------------------------------------------------
// The run.

// Every entry of the directory with its content ("<directory>" for folders).
std::map<std::string, std::string> listing(const std::filesystem::path& directory) {
  // The map sorts by name, so two listings compare equal whatever order the directory yields. Only
  // the top level is read; a folder gets a fixed marker because it has no bytes to read.
  std::map<std::string, std::string> out;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    out[entry.path().filename().string()] = entry.is_directory() ? "<directory>" : read_bytes(entry.path());
  }
  return out;
}

// Gives sizes in place of content, which keeps a failure message readable when a file is large. A
// folder shows as 11 bytes, the length of its marker.
std::string names(const std::map<std::string, std::string>& files) {
  std::string out;
  for (const auto& [name, bytes] : files) out += name + " (" + std::to_string(bytes.size()) + " bytes) ";
  return out;
}

class MalformedInput : public testing::TestWithParam<Case> {};

// Each case is laid out in a folder of its own, sent through the command, and judged by the answer
// and by the folder's listing before and after.
TEST_P(MalformedInput, EndsInItsMessageOrItsCopy) {
  const Case& c = GetParam();
  TempDir dir;
  const auto path = dir / c.file;
  if (c.source == Source::File) write_bytes(path, c.bytes());
  if (c.source == Source::Directory) std::filesystem::create_directory(path);
  // Taken after the source is in place, so comparing it with the later listing checks the source's
  // bytes as well as stray files.
  const auto before = listing(dir.path());

  // Every case gets a new dispatcher and vault, so none depends on what another one has left
  // behind.
  Dispatcher dispatcher;
  ValueVault vault;
  install_file_commands(dispatcher, vault);
  const Json args{{"path", path.string()}, {"sensitivity", 50u}, {"mode", "mask"}, {"customPatterns", Json::array()}};
  std::optional<CommandReply> answer;
  const auto started = std::chrono::steady_clock::now();
  answer = testing_commands::dispatch_and_wait(dispatcher, "clean_file", args);
  // The time goes into the test report as a property; no expectation below reads it.
  const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  RecordProperty("seconds", std::to_string(seconds));
  // Everything below dereferences the answer, so the test has to stop here if there is none.
  ASSERT_TRUE(answer.has_value());

  auto after = listing(dir.path());
  if (!c.expect.error.empty()) {
    ASSERT_FALSE(answer->ok) << answer->value.dump();
    // The whole message is compared, columns and limits included, so a change of wording in the
    // application has to be repeated in the table.
    EXPECT_EQ(answer->value, Json(c.expect.error));
    EXPECT_TRUE(after == before) << "before: " << names(before) << "\nafter: " << names(after);
    return;
  }

  ASSERT_TRUE(answer->ok) << answer->value.dump();
  EXPECT_EQ(answer->value["outputPath"], (dir / c.expect.copy).string());
  EXPECT_EQ(answer->value["formatPreserved"], c.expect.format_preserved);
  if (c.expect.findings) {
    EXPECT_EQ(answer->value["findingsCount"], *c.expect.findings);
  }
  // This has to stop the test before the lookup below: operator[] on a map adds an empty entry for
  // a missing name, and an absent copy could then pass for an empty one.
  ASSERT_TRUE(after.contains(c.expect.copy)) << names(after);
  if (c.expect.copy_bytes) {
    // Compared as a plain truth value, with at most 300 characters of the copy shown on failure.
    EXPECT_TRUE(after[c.expect.copy] == *c.expect.copy_bytes) << after[c.expect.copy].substr(0, 300);
  }
  // The copy is the only new file, and the source is as it was.
  after.erase(c.expect.copy);
  EXPECT_TRUE(after == before) << "before: " << names(before) << "\nafter: " << names(after);
}

// The label ends the test's full name, as in
// Files/MalformedInput.EndsInItsMessageOrItsCopy/EmptyDocx, so one case can be picked with a
// filter.
INSTANTIATE_TEST_SUITE_P(Files, MalformedInput, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<Case>& test) { return test.param.label; });

}  // namespace
}  // namespace quillet
