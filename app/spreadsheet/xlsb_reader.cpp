/*
 * Reads binary workbooks from their zip package. open_xlsb() finds the workbook part, gathers the
 * sheet list and date system from it, then loads the shared strings and styles, since cells refer
 * to both by index. Worksheet parts stay in the archive until sheet_range() asks for one, when
 * read_sheet() decodes it against the stored globals. Each record walk is followed by a damaged()
 * check, which separates a broken part from one that simply ended.
 */
#include "app/spreadsheet/xlsb_reader.hpp"

#include "app/spreadsheet/biff12_records.hpp"
#include "app/spreadsheet/biff8_records.hpp"
#include "app/spreadsheet/biff_values.hpp"
#include "app/spreadsheet/number_formats.hpp"
#include "app/package/ooxml_package.hpp"
#include "app/spreadsheet/sheet_range.hpp"
#include "app/package/zip_archive.hpp"

namespace quillet {
namespace {

using core::make_error;

// Record types.
constexpr std::uint32_t ROW_HEADER = 0x0000, CELL_BLANK = 0x0001, CELL_RK = 0x0002, CELL_ERROR = 0x0003,
                        CELL_BOOL = 0x0004, CELL_REAL = 0x0005, CELL_STRING = 0x0006, CELL_SHARED_STRING = 0x0007,
                        FORMULA_STRING = 0x0008, FORMULA_NUMBER = 0x0009, FORMULA_BOOL = 0x000A,
                        FORMULA_ERROR = 0x000B, SHARED_STRING_ITEM = 0x0013, FORMAT = 0x002C, XF = 0x002F,
                        CELL_RICH_STRING = 0x003E, WORKBOOK_PROPERTIES = 0x0099, SHEET = 0x009C,
                        BEGIN_CELL_XFS = 0x0269, END_CELL_XFS = 0x026A;

struct Globals {
  std::vector<std::string> shared_strings;
  NumberFormats formats;
  // Number format id of each cell style, in file order; the style number in a cell record is an
  // index into this.
  std::vector<std::uint16_t> cell_formats;
  bool date_1904 = false;
};

struct XlsbSheet {
  std::string name;
  std::string part;  // empty when not a worksheet
};

core::Result<std::vector<std::string>> read_shared_strings(std::string_view part) {
  std::vector<std::string> strings;
  Biff12Records records(part);
  while (auto record = records.next()) {
    if (record->type != SHARED_STRING_ITEM) continue;
    ByteReader reader(record->data);
    reader.skip(1);  // rich-text and phonetic flags: only the text is wanted
    auto text = read_wide_string(reader);
    if (!text) return make_error("damaged shared string");
    strings.push_back(std::move(*text));
  }
  if (records.damaged()) return make_error("damaged shared string table");
  return strings;
}

core::Result<std::monostate> read_styles(std::string_view part, Globals& globals) {
  Biff12Records records(part);
  // XF records also occur outside the cell block. Only those between BEGIN_CELL_XFS and
  // END_CELL_XFS are taken, as any other would shift the indexes that cells use.
  bool in_cell_xfs = false;
  while (auto record = records.next()) {
    ByteReader reader(record->data);
    if (record->type == FORMAT) {
      const std::uint16_t id = reader.u16();
      if (auto code = read_wide_string(reader)) globals.formats.add(id, std::move(*code));
    } else if (record->type == BEGIN_CELL_XFS) {
      in_cell_xfs = true;
    } else if (record->type == END_CELL_XFS) {
      in_cell_xfs = false;
    } else if (record->type == XF && in_cell_xfs) {
      reader.skip(2);  // parent style
      globals.cell_formats.push_back(reader.u16());
    }
  }
  if (records.damaged()) return make_error("damaged styles part");
  // The result tells only success or failure; what was read went straight into globals.
  return std::monostate{};
}

core::Result<SheetRange> read_sheet(std::string_view part, const Globals& globals) {
  SparseCells cells;
  // Cell records hold a column but no row: the latest ROW_HEADER sets the row for the cells up to
  // the next one.
  std::uint32_t row = 0;
  Biff12Records records(part);
  // Maps a style to its number format and treats a style past the table as a plain number.
  // Durations do not get the 1904 flag, since they measure a span and not a point in time.
  const auto number = [&](double value, std::uint32_t style) {
    const bool known = style < globals.cell_formats.size();
    const bool date = known && globals.formats.is_date(globals.cell_formats[style]);
    const bool duration = known && globals.formats.is_duration(globals.cell_formats[style]);
    return number_cell(value, date, globals.date_1904 && !duration);
  };
  while (auto record = records.next()) {
    ByteReader reader(record->data);
    if (record->type == ROW_HEADER) {
      row = reader.u32();
      continue;
    }
    // Keeps the types up to 0x000B, which are the cell and formula records, and the rich string at
    // 0x003E, whose number lies apart. Other records must go before a column and style are read
    // from them.
    if (record->type > FORMULA_ERROR && record->type != CELL_RICH_STRING) continue;
    if (record->type == CELL_BLANK) continue;
    const std::uint32_t column = reader.u32();
    // The style takes the low 24 bits and the top byte is masked off: 0x01000005 gives style 5.
    const std::uint32_t style = reader.u32() & 0xFFFFFF;
    Cell value;
    switch (record->type) {
      case CELL_RK: {
        Cell rk = rk_value(reader.u32());
        const double as_double = std::holds_alternative<std::int64_t>(rk)
                                     ? static_cast<double>(std::get<std::int64_t>(rk))
                                     : std::get<double>(rk);
        const bool date = style < globals.cell_formats.size() && globals.formats.is_date(globals.cell_formats[style]);
        // Only dates go through number(), which works on doubles; any other RK value keeps the
        // integer or double type that rk_value() chose.
        value = date ? number(as_double, style) : rk;
        break;
      }
      case CELL_REAL:
      case FORMULA_NUMBER: value = number(reader.f64(), style); break;
      case CELL_BOOL:
      case FORMULA_BOOL: value = reader.u8() != 0; break;
      case CELL_ERROR:
      case FORMULA_ERROR:
        // An unknown code leaves the value empty, as does a shared string index past the table
        // below; neither fails the sheet.
        if (auto error = biff_error(reader.u8())) value = *error;
        break;
      case CELL_SHARED_STRING: {
        const std::uint32_t index = reader.u32();
        if (index < globals.shared_strings.size()) value = globals.shared_strings[index];
        break;
      }
      // A rich string has one more byte ahead of its text and is otherwise read like a plain one.
      case CELL_RICH_STRING: reader.skip(1); [[fallthrough]];
      case CELL_STRING:
      case FORMULA_STRING: {
        auto text = read_wide_string(reader);
        if (!text) return make_error("damaged cell record");
        value = std::move(*text);
        break;
      }
      default: break;
    }
    // One check covers the column, style and payload reads above, so nothing from a record that
    // was too short reaches the cells.
    if (!reader.ok()) return make_error("damaged cell record");
    cells.set(row, column, std::move(value));
  }
  if (records.damaged()) return make_error("damaged worksheet part");
  return std::move(cells).to_range();
}

// Keeps the archive for the life of the workbook and reads a worksheet part anew on each request.
// The names run parallel to sheets_, so one index serves both.
class XlsbWorkbook final : public Workbook {
 public:
  XlsbWorkbook(ZipArchive archive, std::vector<XlsbSheet> sheets, Globals globals)
      : archive_(std::move(archive)), sheets_(std::move(sheets)), globals_(std::move(globals)) {
    for (const XlsbSheet& sheet : sheets_) names_.push_back(sheet.name);
  }

  const std::vector<std::string>& sheet_names() const override { return names_; }

  core::Result<SheetRange> sheet_range(std::size_t index) override {
    if (index >= sheets_.size()) return make_error("no sheet " + std::to_string(index));
    if (sheets_[index].part.empty()) return make_error(std::string(NOT_A_WORKSHEET));
    auto part = archive_.read(sheets_[index].part);
    if (!part.ok()) return make_error(part.error());
    return read_sheet(*part, globals_);
  }

 private:
  ZipArchive archive_;
  std::vector<XlsbSheet> sheets_;
  Globals globals_;
  std::vector<std::string> names_;
};

}  // namespace

core::Result<std::unique_ptr<Workbook>> open_xlsb(std::string bytes) {
  auto archive = ZipArchive::open_bytes(std::move(bytes));
  if (!archive.ok()) return make_error(archive.error());
  auto main = main_part(*archive);
  if (!main.ok()) return make_error(main.error());
  // An XLSX file is also a package with a main part, but that part is XML; the suffix turns it
  // away before its text is taken for records.
  if (!main->ends_with(".bin")) return make_error("not a binary workbook");
  auto workbook = archive->read(*main);
  if (!workbook.ok()) return make_error(workbook.error());
  auto relationships = read_relationships(*archive, *main);
  if (!relationships.ok()) return make_error(relationships.error());

  Globals globals;
  std::vector<XlsbSheet> sheets;
  Biff12Records records(*workbook);
  while (auto record = records.next()) {
    ByteReader reader(record->data);
    if (record->type == WORKBOOK_PROPERTIES) {
      globals.date_1904 = (reader.u32() & 1) != 0;
    } else if (record->type == SHEET) {
      reader.skip(8);  // visibility and tab id: hidden sheets are read too
      const std::uint32_t id_length = reader.u32();
      std::string id;
      // A length of 0xFFFFFFFF stands for a missing string and leaves the id empty.
      if (id_length != 0xFFFFFFFF) {
        // The length counts two-byte characters. Halving the remaining bytes avoids doubling a
        // 32-bit length, where 0x80000000 would wrap to 0 and pass.
        if (id_length > reader.remaining() / 2) return make_error("damaged sheet record");
        id = decode_biff_chars(reader.bytes(std::size_t{id_length} * 2), true);
      }
      auto name = read_wide_string(reader);
      if (!name) return make_error("damaged sheet record");
      const auto found = relationships->find(id);
      // Matching the end of the type accepts any namespace in front of it. Other sheets, chart
      // sheets for one, still enter the list but with an empty part, so indexes follow workbook
      // order and sheet_range() can report them.
      const bool worksheet = found != relationships->end() && found->second.type.ends_with("/worksheet");
      sheets.push_back(XlsbSheet{std::move(*name), worksheet ? found->second.target : std::string()});
    }
  }
  if (records.damaged()) return make_error("damaged workbook part");

  // The shared strings and the styles are both optional: without a relationship their tables stay
  // empty. A part that is named but cannot be read fails the opening.
  if (const Relationship* part = find_relationship(*relationships, "sharedStrings")) {
    auto content = archive->read(part->target);
    if (!content.ok()) return make_error(content.error());
    auto strings = read_shared_strings(*content);
    if (!strings.ok()) return make_error(strings.error());
    globals.shared_strings = std::move(strings).value();
  }
  if (const Relationship* part = find_relationship(*relationships, "styles")) {
    auto content = archive->read(part->target);
    if (!content.ok()) return make_error(content.error());
    auto read = read_styles(*content, globals);
    if (!read.ok()) return make_error(read.error());
  }
  return std::unique_ptr<Workbook>(
      std::make_unique<XlsbWorkbook>(std::move(archive).value(), std::move(sheets), std::move(globals)));
}

}  // namespace quillet
