/*
 * Turns a legacy Excel file into a Workbook in two stages. Opening finds the workbook stream and
 * walks its globals once, collecting sheet offsets, strings, formats and the date system. Asking
 * for a range then starts a new walk at that sheet's offset and resolves its cells against those
 * globals, which is why they are read first and stay unchanged while the workbook lives. Damage in
 * the globals fails the opening, whereas damage in a sheet fails only the sheet_range() call for
 * it.
 */
#include "app/spreadsheet/xls_reader.hpp"

#include "app/spreadsheet/biff8_records.hpp"
#include "app/spreadsheet/biff_stream_reader.hpp"
#include "app/spreadsheet/biff_values.hpp"
#include "app/spreadsheet/code_page.hpp"
#include "app/spreadsheet/compound_file.hpp"
#include "app/spreadsheet/number_formats.hpp"
#include "app/spreadsheet/sheet_range.hpp"

namespace quillet {
namespace {

using core::make_error;

constexpr std::uint16_t BIFF5_VERSION = 0x0500;  // Excel 5 and 95
constexpr std::uint16_t BIFF8_VERSION = 0x0600;  // Excel 97 and later
constexpr std::uint16_t MACRO_SHEET = 0x0040;    // a BOF substream type
constexpr std::uint16_t CODEPAGE = 0x0042;

struct SheetEntry {
  std::string name;
  std::uint32_t offset = 0;  // of the sheet's BOF in the workbook stream
};

// What the sheets need from the globals substream. A cell record refers to xf_formats by its XF
// number and to shared_strings by the index in a LABELSST record, so both must keep file order.
struct Globals {
  std::vector<SheetEntry> sheets;
  std::vector<std::string> shared_strings;
  NumberFormats formats;
  std::vector<std::uint16_t> xf_formats;  // number format of each XF, by XF index
  bool date_1904 = false;
  // Excel 5/95 keeps its strings in bytes of a code page, with no shared
  // string table; the records around them are those of Excel 97.
  bool biff5 = false;
  std::uint16_t code_page = DEFAULT_CODE_PAGE;

  // A string of `length_bytes`-wide count: 8-bit characters in BIFF5, a
  // flagged string in BIFF8.
  std::optional<std::string> string(ByteReader& reader, int length_bytes) const {
    // BIFF8 strings carry their own flags, so the code page plays no part in them. In BIFF5 the
    // count is also the number of bytes to take, and a string that runs past the record gives
    // nullopt.
    if (!biff5) return length_bytes == 1 ? read_short_biff_string(reader) : read_biff_string(reader);
    const std::size_t length = length_bytes == 1 ? reader.u8() : reader.u16();
    const std::string_view raw = reader.bytes(length);
    if (!reader.ok()) return std::nullopt;
    return decode_code_page(raw, code_page);
  }
};

// BOF: version and substream type, for the BIFF version `version`.
std::optional<std::uint16_t> substream_type(const BiffRecord& record, std::uint16_t version) {
  // Any mismatch gives nullopt, which compares unequal to every substream type, so a caller can
  // compare the result with a type directly.
  if (record.type != biff8::BOF) return std::nullopt;
  ByteReader reader(record.data);
  const std::uint16_t found = reader.u16();
  const std::uint16_t type = reader.u16();
  if (!reader.ok() || found != version) return std::nullopt;
  return type;
}

// Walks the records from the start of the stream to the END that closes the globals substream. The
// first record settles the version, which must be known before any sheet name or format code is
// read.
core::Result<Globals> read_globals(std::string_view stream) {
  BiffRecords records(stream, 0);
  auto first = records.next();
  Globals globals;
  if (first && substream_type(*first, BIFF5_VERSION) == biff8::GLOBALS) {
    globals.biff5 = true;
  } else if (!first || substream_type(*first, BIFF8_VERSION) != biff8::GLOBALS) {
    return make_error("not an Excel workbook of version 5 or later");
  }
  while (auto record = records.next()) {
    if (record->type == biff8::END) return globals;
    ByteReader reader(record->data);
    switch (record->type) {
      case biff8::FILEPASS: return make_error("the workbook is password-protected");
      case biff8::DATEMODE: globals.date_1904 = reader.u16() == 1; break;
      case CODEPAGE: {
        const std::uint16_t code_page = reader.u16();
        // A record too short for the value leaves the earlier code page in place. BIFF5 names and
        // format codes are decoded as they are met, so among the globals this setting reaches only
        // the strings that follow it.
        if (reader.ok()) globals.code_page = code_page;
        break;
      }
      case biff8::BOUNDSHEET: {
        const std::uint32_t offset = reader.u32();
        reader.skip(2);  // visibility and sheet type: hidden sheets are read too
        auto name = globals.string(reader, 1);
        if (!name) return make_error("damaged sheet record");
        globals.sheets.push_back(SheetEntry{std::move(*name), offset});
        break;
      }
      case biff8::SST: {
        // A long table spills over into continuation records. The pieces go on as separate
        // segments, not joined, so the boundaries between them stay known.
        std::vector<std::string_view> segments{record->data};
        for (std::string_view more : records.continuations()) segments.push_back(more);
        auto strings = read_shared_strings(segments);
        if (!strings.ok()) return make_error(strings.error());
        globals.shared_strings = std::move(strings).value();
        break;
      }
      case biff8::FORMAT: {
        const std::uint16_t id = reader.u16();
        // A format code that cannot be read is passed over without failing the workbook; a sheet
        // name, by contrast, is required.
        if (auto code = globals.string(reader, globals.biff5 ? 1 : 2)) globals.formats.add(id, std::move(*code));
        break;
      }
      case biff8::XF: {
        reader.skip(2);  // font
        // Pushed without a condition because the position is the XF index: leaving one out would
        // shift every later format by one.
        globals.xf_formats.push_back(reader.u16());
        break;
      }
      default: break;
    }
  }
  // Running out of records before END is an error, so a shortened stream does not pass for a
  // workbook with fewer sheets.
  return make_error("the workbook stream is truncated");
}

// Reads one sheet and is then spent, because read() moves the collected cells out. It holds the
// globals by reference, so they must outlive it.
class XlsSheetReader {
 public:
  explicit XlsSheetReader(const Globals& globals) : globals_(globals) {}

  core::Result<SheetRange> read(std::string_view stream, std::uint32_t offset) {
    BiffRecords records(stream, offset);
    auto first = records.next();
    const auto type = first ? substream_type(*first, globals_.biff5 ? BIFF5_VERSION : BIFF8_VERSION) : std::nullopt;
    // The version must match the one found in the globals. Macro sheets are read like worksheets;
    // any other substream, such as a chart sheet, ends here.
    if (!type || (*type != biff8::WORKSHEET && *type != MACRO_SHEET)) return make_error(std::string(NOT_A_WORKSHEET));
    int depth = 0;  // charts embedded in the sheet bring their own BOF/EOF
    while (auto record = records.next()) {
      // With one embedded chart the walk meets its BOF (depth 1), its END (back to 0) and later
      // the sheet's own END at depth 0, which finishes the range. Records inside the chart are
      // passed over, so they cannot land among the sheet's cells.
      if (record->type == biff8::BOF) {
        ++depth;
      } else if (record->type == biff8::END) {
        if (depth == 0) return std::move(cells_).to_range();
        --depth;
      } else if (depth == 0) {
        if (!cell_record(*record, records)) return make_error("damaged cell record");
      }
    }
    return make_error("the sheet is truncated");
  }

 private:
  bool is_date(std::uint16_t xf) const {
    // An XF index past the table counts as no date, and the number stays plain.
    return xf < globals_.xf_formats.size() && globals_.formats.is_date(globals_.xf_formats[xf]);
  }

  Cell number(Cell value, std::uint16_t xf) const {
    // A number without a date format keeps its type, so an integer from rk_value() stays an
    // integer. Past this line the value must hold an integer or a double, as std::get throws on
    // anything else.
    if (!is_date(xf)) return value;
    const double serial = std::holds_alternative<std::int64_t>(value)
                              ? static_cast<double>(std::get<std::int64_t>(value))
                              : std::get<double>(value);
    // A duration is a span with no starting date, so the 1904 flag is withheld from it even in a
    // 1904 workbook.
    const bool duration = xf < globals_.xf_formats.size() && globals_.formats.is_duration(globals_.xf_formats[xf]);
    return number_cell(serial, true, globals_.date_1904 && !duration);
  }

  // Reads one record; false when it is too short for its type.
  bool cell_record(const BiffRecord& record, BiffRecords& records) {
    ByteReader reader(record.data);
    switch (record.type) {
      case biff8::LABELSST: {
        const std::uint16_t row = reader.u16(), column = reader.u16();
        reader.skip(2);
        const std::uint32_t index = reader.u32();
        // An index beyond the table leaves the cell unset but does not count as damage: the return
        // value speaks only for the record's length.
        if (reader.ok() && index < globals_.shared_strings.size()) {
          cells_.set(row, column, globals_.shared_strings[index]);
        }
        return reader.ok();
      }
      case biff8::LABEL:
      case biff8::RSTRING: {
        const std::uint16_t row = reader.u16(), column = reader.u16();
        reader.skip(2);
        auto text = globals_.string(reader, 2);
        if (!text) return false;
        cells_.set(row, column, std::move(*text));
        return true;
      }
      case biff8::NUMBER: {
        const std::uint16_t row = reader.u16(), column = reader.u16(), xf = reader.u16();
        const double value = reader.f64();
        if (reader.ok()) cells_.set(row, column, number(value, xf));
        return reader.ok();
      }
      case biff8::RK: {
        const std::uint16_t row = reader.u16(), column = reader.u16(), xf = reader.u16();
        const std::uint32_t rk = reader.u32();
        if (reader.ok()) cells_.set(row, column, number(rk_value(rk), xf));
        return reader.ok();
      }
      case biff8::MULRK: {
        const std::uint16_t row = reader.u16(), first = reader.u16();
        if (!reader.ok() || record.data.size() < 6) return false;
        // Six bytes are fixed: row and first column ahead of the entries, last column behind them.
        // Each entry takes six more, an XF index and an RK value, so 24 bytes of data give (24 -
        // 6) / 6 = 3 cells, in columns 2 to 4 when the first is 2. The size check above keeps the
        // unsigned subtraction from wrapping.
        const std::size_t count = (record.data.size() - 6) / 6;
        for (std::size_t i = 0; i < count; ++i) {
          const std::uint16_t xf = reader.u16();
          const std::uint32_t rk = reader.u32();
          cells_.set(row, static_cast<std::uint32_t>(first + i), number(rk_value(rk), xf));
        }
        return reader.ok();
      }
      case biff8::BOOLERR: {
        const std::uint16_t row = reader.u16(), column = reader.u16();
        reader.skip(2);
        const std::uint8_t value = reader.u8(), is_error = reader.u8();
        if (!reader.ok()) return false;
        // One byte serves both types: with the flag at 0 it is a boolean, otherwise an error code.
        // A code that biff_error() does not know leaves the cell unset.
        if (is_error == 0) {
          cells_.set(row, column, value != 0);
        } else if (auto error = biff_error(value)) {
          cells_.set(row, column, *error);
        }
        return true;
      }
      case biff8::FORMULA: return formula(reader, records);
      default: return true;
    }
  }

  // The cached result of a formula; a text result follows in a STRING record.
  bool formula(ByteReader& reader, BiffRecords& records) {
    const std::uint16_t row = reader.u16(), column = reader.u16(), xf = reader.u16();
    const std::string_view result = reader.bytes(8);
    if (!reader.ok()) return false;
    ByteReader value(result);
    // The eight bytes are a double unless the last two are both 0xFF. Read as a double that
    // pattern would be a NaN, so no ordinary number is mistaken for it.
    if (static_cast<unsigned char>(result[6]) != 0xFF || static_cast<unsigned char>(result[7]) != 0xFF) {
      cells_.set(row, column, number(value.f64(), xf));
      return true;
    }
    // In the marked form byte 0 tells the kind of result and byte 2 holds the boolean or error
    // code; byte 1 is stepped over.
    const std::uint8_t kind = value.u8();
    value.skip(1);
    const std::uint8_t payload = value.u8();
    switch (kind) {
      case 0: return text_result(row, column, records);
      case 1: cells_.set(row, column, payload != 0); break;
      case 2:
        if (auto error = biff_error(payload)) cells_.set(row, column, *error);
        break;
      // An empty text result is stored as an empty string, which is a different Cell from the
      // monostate of an empty cell.
      case 3: cells_.set(row, column, std::string()); break;
      default: break;
    }
    return true;
  }

  // Shared and array formula records may stand between FORMULA and STRING.
  bool text_result(std::uint16_t row, std::uint16_t column, BiffRecords& records) {
    // Looks ahead before consuming, because read() shares this cursor. Taking a record that is not
    // the result text would lose it, and if it were the sheet's END the walk would run on past the
    // sheet.
    while (auto record = records.peek()) {
      if (record->type == biff8::SHRFMLA || record->type == biff8::ARRAY || record->type == biff8::TABLE) {
        records.next();
        continue;
      }
      if (record->type != biff8::STRING) return true;  // no text after all; the walk goes on
      records.next();
      std::vector<std::string_view> segments{record->data};
      for (std::string_view more : records.continuations()) segments.push_back(more);
      if (globals_.biff5) {
        ByteReader reader(record->data);
        auto text = globals_.string(reader, 2);
        if (!text) return false;
        cells_.set(row, column, std::move(*text));
        return true;
      }
      auto text = read_continued_biff_string(segments);
      if (!text) return false;
      cells_.set(row, column, std::move(*text));
      return true;
    }
    return true;
  }

  const Globals& globals_;
  SparseCells cells_;
};

// Owns the stream and the globals, and walks the stream afresh on each sheet_range() call without
// keeping the result. The names are copied out of the sheet entries so that sheet_names() can
// return a reference to a plain vector.
class XlsWorkbook final : public Workbook {
 public:
  XlsWorkbook(std::string stream, Globals globals) : stream_(std::move(stream)), globals_(std::move(globals)) {
    // Reads the member, not the parameter of nearly the same name, which has been moved from by
    // now.
    for (const SheetEntry& sheet : globals_.sheets) names_.push_back(sheet.name);
  }

  const std::vector<std::string>& sheet_names() const override { return names_; }

  core::Result<SheetRange> sheet_range(std::size_t index) override {
    if (index >= globals_.sheets.size()) return make_error("no sheet " + std::to_string(index));
    return XlsSheetReader(globals_).read(stream_, globals_.sheets[index].offset);
  }

 private:
  std::string stream_;
  Globals globals_;
  std::vector<std::string> names_;
};

}  // namespace

core::Result<std::unique_ptr<Workbook>> open_xls(std::string bytes) {
  // Excel 2.x to 4.0 wrote a worksheet as bare records, with no container.
  if (is_biff_stream(bytes)) return open_biff_stream(bytes);
  auto container = CompoundFile::open(bytes);
  if (!container.ok()) return make_error(container.error());
  // Excel 97 and later name the stream "Workbook"; Excel 5 and 95 "Book".
  auto stream = container->read_stream("Workbook");
  // "Book" is tried only when "Workbook" cannot be read, so a file that holds both is read from
  // "Workbook".
  if (!stream.ok()) {
    auto book = container->read_stream("Book");
    if (!book.ok()) return make_error("couldn't find the workbook in this file (it has no Workbook or Book stream)");
    stream = std::move(book);
  }
  auto globals = read_globals(*stream);
  if (!globals.ok()) return make_error(globals.error());
  return std::unique_ptr<Workbook>(std::make_unique<XlsWorkbook>(std::move(stream).value(), std::move(globals).value()));
}

}  // namespace quillet
