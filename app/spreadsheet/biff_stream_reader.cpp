#include "app/spreadsheet/biff_stream_reader.hpp"

#include <limits>
#include <optional>

#include "app/spreadsheet/biff8_records.hpp"
#include "app/spreadsheet/biff_values.hpp"
#include "app/spreadsheet/code_page.hpp"
#include "app/spreadsheet/number_formats.hpp"
#include "app/spreadsheet/sheet_range.hpp"

namespace quillet {
namespace {

using core::make_error;

// Record ids. BIFF2 gave most records a one-byte id; BIFF3 and BIFF4 moved
// some to 0x02xx and 0x04xx with a new layout, so the id alone says how a
// record is laid out, whatever the file's version.
constexpr std::uint16_t BOF2 = 0x0009, BOF3 = 0x0209, BOF4 = 0x0409;
constexpr std::uint16_t END = 0x000A;
constexpr std::uint16_t FILEPASS = 0x002F;
constexpr std::uint16_t CODEPAGE = 0x0042;
constexpr std::uint16_t DATEMODE = 0x0022;
constexpr std::uint16_t FORMAT2 = 0x001E, FORMAT4 = 0x041E;
constexpr std::uint16_t XF3 = 0x0243, XF4 = 0x0443;
constexpr std::uint16_t INTEGER2 = 0x0002, NUMBER2 = 0x0003, LABEL2 = 0x0004, BOOLERR2 = 0x0005;
constexpr std::uint16_t NUMBER3 = 0x0203, LABEL3 = 0x0204, BOOLERR3 = 0x0205, RK3 = 0x027E;
constexpr std::uint16_t FORMULA2 = 0x0006, FORMULA3 = 0x0206, FORMULA4 = 0x0406;
constexpr std::uint16_t STRING2 = 0x0007, STRING3 = 0x0207;
constexpr std::uint16_t ARRAY2 = 0x0021, ARRAY3 = 0x0221, TABLE2 = 0x0036, TABLE3 = 0x0236;

// The document types a BOF record opens.
constexpr std::uint16_t WORKSHEET = 0x0010, CHART = 0x0020, MACRO_SHEET = 0x0040, WORKBOOK = 0x0100;

// No number format: the cell is a plain number.
constexpr std::size_t NO_FORMAT = std::numeric_limits<std::size_t>::max();

bool is_bof(std::uint16_t id) { return id == BOF2 || id == BOF3 || id == BOF4 || id == biff8::BOF; }

struct StreamBof {
  std::uint16_t id = 0;    // BOF2, BOF3 or BOF4: the BIFF version
  std::uint16_t type = 0;  // the document type
};

// The BOF record that opens `bytes`.
std::optional<StreamBof> stream_bof(std::string_view bytes) {
  ByteReader reader(bytes);
  const std::uint16_t id = reader.u16(), length = reader.u16();
  reader.skip(2);  // version: writers disagree on it, the record id says enough
  const std::uint16_t type = reader.u16();
  // BIFF2's BOF holds four bytes, BIFF3's and BIFF4's six.
  if (!reader.ok() || (id != BOF2 && id != BOF3 && id != BOF4) || length < 4 || length > 16 ||
      bytes.size() < 4u + length) {
    return std::nullopt;
  }
  if (type != WORKSHEET && type != CHART && type != MACRO_SHEET && type != WORKBOOK)
    return std::nullopt;
  return StreamBof{id, type};
}

// Reads the records of one worksheet stream in two walks: first what the
// cells' text depends on (code page, date system, number formats), which
// may come in any order before the cells, then the cells.
class WorksheetReader {
 public:
  explicit WorksheetReader(std::string_view stream) : stream_(stream) {}

  core::Result<SheetRange> read() {
    if (const char* failed = walk(&WorksheetReader::setting)) return make_error(failed);
    if (const char* failed = walk(&WorksheetReader::cell)) return make_error(failed);
    return std::move(cells_).to_range();
  }

 private:
  // A step reads one record; it gives an error text, or null to go on.
  using Step = const char* (WorksheetReader::*)(const BiffRecord&, BiffRecords&);

  const char* walk(Step step) {
    BiffRecords records(stream_, 0);
    records.next();  // the BOF, checked when the file was recognised
    int depth = 0;   // a substream inside the sheet brings its own BOF and end record
    while (auto record = records.next()) {
      if (is_bof(record->type)) {
        ++depth;
      } else if (record->type == END) {
        if (depth == 0) return nullptr;
        --depth;
      } else if (depth == 0) {
        if (const char* failed = (this->*step)(*record, records)) return failed;
      }
    }
    if (records.truncated()) return "damaged worksheet: a record runs past the end of the file";
    return "damaged worksheet: the file ends before the worksheet's end record";
  }

  const char* setting(const BiffRecord& record, BiffRecords&) {
    ByteReader reader(record.data);
    switch (record.type) {
      case FILEPASS: return "the worksheet is password-protected";
      case CODEPAGE: {
        const std::uint16_t code_page = reader.u16();
        if (reader.ok()) code_page_ = code_page;
        break;
      }
      case DATEMODE: date_1904_ = reader.u16() == 1; break;
      case FORMAT2:
      case FORMAT4: {
        // Formats are numbered in the order they come; BIFF4 puts two
        // unused bytes before the code.
        if (record.type == FORMAT4) reader.skip(2);
        const std::string_view code = reader.bytes(reader.u8());
        formats_.emplace_back(reader.ok() ? code : std::string_view());
        break;
      }
      case XF3:
      case XF4: {
        reader.skip(1);  // font
        xf_formats_.push_back(reader.u8());
        break;
      }
      default: break;
    }
    return nullptr;
  }

  // Where a cell goes and the index of its number format. BIFF2 cells keep
  // the format index in their three attribute bytes; later ones name an XF
  // record, which holds it.
  struct Place {
    std::uint16_t row = 0, column = 0;
    std::size_t format = NO_FORMAT;
  };

  Place place(ByteReader& reader, bool biff2_layout) const {
    Place at;
    at.row = reader.u16();
    at.column = reader.u16();
    if (biff2_layout) {
      const std::string_view attributes = reader.bytes(3);
      if (reader.ok()) at.format = static_cast<unsigned char>(attributes[1]) & 0x3Fu;
    } else {
      const std::uint16_t xf = reader.u16();
      if (reader.ok() && xf < xf_formats_.size()) at.format = xf_formats_[xf];
    }
    return at;
  }

  Cell number(Cell value, std::size_t format) const {
    if (format >= formats_.size() || !is_date_format_code(formats_[format])) return value;
    const double serial = std::holds_alternative<std::int64_t>(value)
                              ? static_cast<double>(std::get<std::int64_t>(value))
                              : std::get<double>(value);
    // Durations count from zero in either date system.
    return number_cell(serial, true, date_1904_ && !is_duration_format_code(formats_[format]));
  }

  std::string text(ByteReader& reader, bool one_byte_length) const {
    const std::size_t length = one_byte_length ? reader.u8() : reader.u16();
    const std::string_view raw = reader.bytes(length);
    return reader.ok() ? decode_code_page(raw, code_page_) : std::string();
  }

  void set(const Place& at, Cell value) {
    cells_.set(at.row, at.column, std::move(value));
    ++cell_count_;
  }

  const char* cell(const BiffRecord& record, BiffRecords& records) {
    // Rows and columns are 16-bit, so no range is larger than 2^32 cells;
    // past the budget of a whole range, cell records only cost memory.
    if (cell_count_ > MAX_RANGE_CELLS) return "the worksheet holds too many cells";
    ByteReader reader(record.data);
    const bool biff2_layout = record.type < 0x0100;
    switch (record.type) {
      case INTEGER2: {
        const Place at = place(reader, true);
        const std::uint16_t value = reader.u16();
        if (reader.ok()) set(at, number(std::int64_t{value}, at.format));
        break;
      }
      case NUMBER2:
      case NUMBER3: {
        const Place at = place(reader, biff2_layout);
        const double value = reader.f64();
        if (reader.ok()) set(at, number(value, at.format));
        break;
      }
      case RK3: {
        const Place at = place(reader, false);
        const std::uint32_t rk = reader.u32();
        if (reader.ok()) set(at, number(rk_value(rk), at.format));
        break;
      }
      case LABEL2:
      case LABEL3: {
        const Place at = place(reader, biff2_layout);
        std::string value = text(reader, biff2_layout);
        if (reader.ok()) set(at, std::move(value));
        break;
      }
      case BOOLERR2:
      case BOOLERR3: {
        const Place at = place(reader, biff2_layout);
        const std::uint8_t value = reader.u8(), is_error = reader.u8();
        if (!reader.ok()) break;
        if (is_error == 0) {
          set(at, value != 0);
        } else if (auto error = biff_error(value)) {
          set(at, *error);
        }
        break;
      }
      case FORMULA2:
      case FORMULA3:
      case FORMULA4: {
        const Place at = place(reader, record.type == FORMULA2);
        const std::string_view result = reader.bytes(8);
        if (reader.ok() && !formula(at, result, records))
          return "damaged worksheet: a formula's text is cut short";
        break;
      }
      default: return nullptr;
    }
    return reader.ok() ? nullptr : "damaged worksheet: a cell record is too short";
  }

  // The cached result of a formula: a number, or a marker in the top two
  // bytes and the kind of result in the first. A text result follows in a
  // STRING record, perhaps after the formula's array or table record.
  bool formula(const Place& at, std::string_view result, BiffRecords& records) {
    ByteReader value(result);
    if (static_cast<unsigned char>(result[6]) != 0xFF ||
        static_cast<unsigned char>(result[7]) != 0xFF) {
      set(at, number(value.f64(), at.format));
      return true;
    }
    const std::uint8_t kind = value.u8();
    value.skip(1);
    const std::uint8_t payload = value.u8();
    switch (kind) {
      case 0: break;
      case 1: set(at, payload != 0); return true;
      case 2:
        if (auto error = biff_error(payload)) set(at, *error);
        return true;
      case 3: set(at, std::string()); return true;
      default: return true;
    }
    while (auto next = records.peek()) {
      if (next->type == ARRAY2 || next->type == ARRAY3 || next->type == TABLE2 ||
          next->type == TABLE3) {
        records.next();
        continue;
      }
      if (next->type != STRING2 && next->type != STRING3) return true;  // no text after all
      records.next();
      ByteReader reader(next->data);
      std::string text_value = text(reader, next->type == STRING2);
      if (!reader.ok()) return false;
      set(at, std::move(text_value));
      return true;
    }
    return true;
  }

  std::string_view stream_;
  std::uint16_t code_page_ = DEFAULT_CODE_PAGE;
  bool date_1904_ = false;
  std::vector<std::string> formats_;
  std::vector<std::uint8_t> xf_formats_;  // number format index of each XF record
  SparseCells cells_;
  std::uint64_t cell_count_ = 0;
};

// The one sheet of the file, read when it opened.
class BiffStreamWorkbook final : public Workbook {
 public:
  explicit BiffStreamWorkbook(SheetRange range) : range_(std::move(range)) {}

  const std::vector<std::string>& sheet_names() const override { return names_; }

  core::Result<SheetRange> sheet_range(std::size_t index) override {
    if (index != 0) return make_error("no sheet " + std::to_string(index));
    return range_;
  }

 private:
  // The file names no sheet: it is the sheet.
  std::vector<std::string> names_{"Sheet1"};
  SheetRange range_;
};

}  // namespace

bool is_biff_stream(std::string_view bytes) { return stream_bof(bytes).has_value(); }

core::Result<std::unique_ptr<Workbook>> open_biff_stream(std::string_view bytes) {
  const auto bof = stream_bof(bytes);
  if (!bof) return make_error("not an Excel 2.x, 3.0 or 4.0 worksheet");
  if (bof->type == CHART)
    return make_error("this Excel 2.x-4.0 file is a chart, which holds no cells to read");
  if (bof->type == WORKBOOK && bof->id == BOF4) {
    return make_error(
        "Excel 4.0 workbooks that bind several sheets into one file can't be read; save it as "
        ".xlsx and clean that copy");
  }
  // Before Excel 4.0 the same type marked a workspace: a list of files.
  if (bof->type == WORKBOOK)
    return make_error(
        "an Excel workspace file lists other files and holds no cells; clean those files");
  auto range = WorksheetReader(bytes).read();
  if (!range.ok()) return make_error(range.error());
  return std::unique_ptr<Workbook>(std::make_unique<BiffStreamWorkbook>(std::move(range).value()));
}

}  // namespace quillet
