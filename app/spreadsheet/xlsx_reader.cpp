/*
 * Opens an XLSX package held in memory and turns one sheet at a time into a range of typed cells.
 * open_xlsx reads the workbook part, its relationships, the shared strings and the styles up
 * front, and hands them with the archive to XlsxWorkbook. Worksheet XML waits until sheet_range
 * asks for it: each call parses the part again through a new WorksheetHandler, which borrows the
 * workbook's tables through a SheetContext. The handler gathers a cell's text between its start
 * and end tags and converts it at the end tag, when type, style and value are all known.
 */
#include "app/spreadsheet/xlsx_reader.hpp"

#include <charconv>

#include "app/spreadsheet/biff_values.hpp"
#include "app/package/ooxml_package.hpp"
#include "app/spreadsheet/sheet_range.hpp"
#include "app/spreadsheet/sheet_text.hpp"
#include "app/spreadsheet/xlsx_parts.hpp"
#include "app/package/xml_reader.hpp"

namespace quillet {
namespace {

using core::make_error;

// Holds references, so the strings and styles must outlive the handler that uses them; sheet_range
// ensures this by keeping context and handler as locals while the workbook owns the tables.
struct SheetContext {
  const std::vector<std::string>& shared_strings;
  const XlsxStyles& styles;
  bool date_1904;
};

class WorksheetHandler final : public XmlHandler {
 public:
  explicit WorksheetHandler(const SheetContext& context) : context_(context) {}
  SparseCells cells;

  void start_element(std::string_view name, const XmlAttributes& attributes, std::string_view) override {
    const std::string_view local = xml_local_name(name);
    if (local == "row") {
      std::uint32_t number = 0;
      const auto r = attributes.find("r");
      // The "r" attribute counts from 1 and may be absent. After a row with r="5" (row_ 4,
      // next_row_ 5), a row without the attribute gets row_ 5. Zero is refused because number - 1
      // would wrap around.
      if (r && std::from_chars(r->data(), r->data() + r->size(), number).ec == std::errc() && number > 0) {
        row_ = number - 1;
      } else {
        row_ = next_row_;
      }
      next_row_ = row_ + 1;
      next_column_ = 0;
    } else if (local == "c") {
      in_cell_ = true;
      type_ = std::string(attributes.find("t").value_or("n"));
      style_ = 0;
      // A missing or unreadable "s" leaves style 0, since from_chars does not touch its output on
      // failure.
      if (auto s = attributes.find("s")) std::from_chars(s->data(), s->data() + s->size(), style_);
      column_ = next_column_;
      if (auto r = attributes.find("r")) {
        std::uint32_t row = 0, column = 0;
        // A readable reference overrides the running position, row included; otherwise the cell
        // goes just right of the previous one. After a cell in column 2, one without a reference
        // lands in column 3.
        if (parse_cell_reference(*r, row, column)) {
          row_ = row;
          column_ = column;
        }
      }
      next_column_ = column_ + 1;
      value_.clear();
      inline_text_.clear();
    } else if (in_cell_ && local == "v") {
      in_value_ = true;
    } else if (in_cell_ && local == "rPh") {
      // A depth count rather than a flag; text() drops inline text while it is above zero, so
      // pronunciation hints stay out of the cell.
      ++phonetic_;
    } else if (in_cell_ && local == "t") {
      in_inline_text_ = true;
    }
  }

  void end_element(std::string_view name, std::string_view) override {
    const std::string_view local = xml_local_name(name);
    if (local == "c" && in_cell_) {
      in_cell_ = false;
      // The cell is stored here rather than at "v", so a cell with only inline text or no value at
      // all also passes through value().
      cells.set(row_, column_, value());
    } else if (local == "v") {
      in_value_ = false;
    } else if (local == "rPh") {
      --phonetic_;
    } else if (local == "t") {
      in_inline_text_ = false;
    }
  }

  void text(std::string_view text, std::string_view) override {
    // Appending keeps text that comes in several pieces, such as the runs of a rich inline string,
    // each in its own "t".
    if (in_value_) value_.append(text);
    if (in_inline_text_ && phonetic_ == 0) inline_text_.append(text);
  }

 private:
  // Converts the gathered text by the cell's "t" attribute. It may move the buffers away, so it
  // can run once per cell; the next "c" start tag clears them. Types without a branch of their own
  // are read as numbers, like the default "n".
  Cell value() {
    if (type_ == "inlineStr") return std::move(inline_text_);
    if (type_ == "str") return std::move(value_);
    if (type_ == "d") return value_.empty() ? Cell() : Cell(IsoDateTime{std::move(value_)});
    if (type_ == "b") return value_.empty() ? Cell() : Cell(value_ == "1" || value_ == "true");
    if (type_ == "e") {
      // An error code that is not recognised is kept as text rather than lost.
      if (auto error = cell_error_from_code(value_)) return *error;
      return std::move(value_);
    }
    if (value_.empty()) return std::monostate{};
    if (type_ == "s") {
      std::size_t index = 0;
      const auto [end, error] = std::from_chars(value_.data(), value_.data() + value_.size(), index);
      // The value is an index into the shared strings, so "2" means the third one. An index
      // outside the table gives an empty cell, not an error for the sheet. The string is copied
      // because other cells and later calls may use it too.
      if (error != std::errc() || index >= context_.shared_strings.size()) return std::monostate{};
      return context_.shared_strings[index];
    }
    double number = 0;
    const auto [end, error] = std::from_chars(value_.data(), value_.data() + value_.size(), number);
    // What cannot be read as a double, including a number out of its range such as "1e999", stays
    // as text.
    if (error != std::errc()) return std::move(value_);
    // The style decides whether a number is a date. The 1904 flag is withheld for durations: an
    // elapsed time does not count from an epoch, so the workbook's choice of epoch must not shift
    // it.
    return number_cell(number, context_.styles.is_date(style_),
                       context_.date_1904 && !context_.styles.is_duration(style_));
  }

  const SheetContext& context_;
  std::uint32_t row_ = 0, next_row_ = 0, column_ = 0, next_column_ = 0, style_ = 0;
  bool in_cell_ = false, in_value_ = false, in_inline_text_ = false;
  int phonetic_ = 0;
  std::string type_, value_, inline_text_;
};

struct XlsxSheet {
  std::string name;
  std::string part;  // empty when the sheet is not a worksheet
};

class XlsxWorkbook final : public Workbook {
 public:
  XlsxWorkbook(ZipArchive archive, std::vector<XlsxSheet> sheets, std::vector<std::string> shared_strings,
               XlsxStyles styles, bool date_1904)
      : archive_(std::move(archive)),
        sheets_(std::move(sheets)),
        shared_strings_(std::move(shared_strings)),
        styles_(std::move(styles)),
        date_1904_(date_1904) {
    // Reads the member, not the constructor parameter, which has been moved from by now. Names
    // keep the order of sheets_, so one index serves both lists.
    for (const XlsxSheet& sheet : sheets_) names_.push_back(sheet.name);
  }

  const std::vector<std::string>& sheet_names() const override { return names_; }

  core::Result<SheetRange> sheet_range(std::size_t index) override {
    if (index >= sheets_.size()) return make_error("no sheet " + std::to_string(index));
    // Sheets of other kinds stay in the list to keep the indexes steady, and are refused only when
    // asked for.
    if (sheets_[index].part.empty()) return make_error(std::string(NOT_A_WORKSHEET));
    auto xml = archive_.read(sheets_[index].part);
    if (!xml.ok()) return make_error(xml.error());
    const SheetContext context{shared_strings_, styles_, date_1904_};
    WorksheetHandler handler(context);
    auto read = read_xml(*xml, handler, XmlOptions{.namespaces = true});
    if (!read.ok()) return make_error(read.error());
    return std::move(handler.cells).to_range();
  }

 private:
  ZipArchive archive_;
  std::vector<XlsxSheet> sheets_;
  std::vector<std::string> shared_strings_;
  XlsxStyles styles_;
  bool date_1904_;
  std::vector<std::string> names_;
};

}  // namespace

core::Result<std::unique_ptr<Workbook>> open_xlsx(std::string bytes) {
  auto archive = ZipArchive::open_bytes(std::move(bytes));
  if (!archive.ok()) return make_error(archive.error());
  auto main = main_part(*archive);
  if (!main.ok()) return make_error(main.error());
  auto workbook_xml = archive->read(*main);
  if (!workbook_xml.ok()) return make_error(workbook_xml.error());
  auto workbook = read_xlsx_workbook(*workbook_xml);
  if (!workbook.ok()) return make_error(workbook.error());
  auto relationships = read_relationships(*archive, *main);
  if (!relationships.ok()) return make_error(relationships.error());

  // A package without this relationship is accepted with an empty table, but a part that is named
  // and cannot be read fails the whole opening.
  std::vector<std::string> shared_strings;
  if (const Relationship* part = find_relationship(*relationships, "sharedStrings")) {
    auto xml = archive->read(part->target);
    if (!xml.ok()) return make_error(xml.error());
    auto strings = read_xlsx_shared_strings(*xml);
    if (!strings.ok()) return make_error(strings.error());
    shared_strings = std::move(strings).value();
  }
  // Without a styles part cell_formats stays empty, so is_date is false for every style and
  // numbers are not taken for dates.
  XlsxStyles styles;
  if (const Relationship* part = find_relationship(*relationships, "styles")) {
    auto xml = archive->read(part->target);
    if (!xml.ok()) return make_error(xml.error());
    auto read = read_xlsx_styles(*xml);
    if (!read.ok()) return make_error(read.error());
    styles = std::move(read).value();
  }

  std::vector<XlsxSheet> sheets;
  for (const XlsxSheetEntry& entry : workbook->sheets) {
    // The sheet entry gives only a relationship id; the part's path and kind come from the
    // relationship. The type is compared by its ending, so the namespace before "/worksheet" may
    // vary.
    const auto found = relationships->find(entry.relationship_id);
    const bool worksheet = found != relationships->end() && found->second.type.ends_with("/worksheet");
    sheets.push_back(XlsxSheet{entry.name, worksheet ? found->second.target : std::string()});
  }
  return std::unique_ptr<Workbook>(std::make_unique<XlsxWorkbook>(
      std::move(archive).value(), std::move(sheets), std::move(shared_strings), std::move(styles),
      workbook->date_1904));
}

}  // namespace quillet
