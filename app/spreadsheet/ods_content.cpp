/*
 * Turns content.xml into one SheetRange per table by following the XML reader's start, text and
 * end events as a state machine. in_body_ and in_sheet_ admit only tables of the spreadsheet body,
 * cell_ is set while a cell is open, and skip_depth_ counts through a subtree to be ignored. A
 * finished cell that isn't empty becomes a CellRun in row_cells_, a finished row moves those into
 * rows_, and a finished table hands rows_ to make_range. A cell beyond the grid limits fails its
 * own sheet, while an error from read_xml fails the whole read.
 */
#include "app/spreadsheet/ods_content.hpp"

#include <algorithm>
#include <charconv>
#include <optional>

#include "app/spreadsheet/sheet_range.hpp"
#include "app/spreadsheet/sheet_text.hpp"
#include "app/package/xml_reader.hpp"

namespace quillet {
namespace {

// Names as the reader gives them with namespaces on: URI, space, local name.
#define TABLE_NS "urn:oasis:names:tc:opendocument:xmlns:table:1.0 "
#define OFFICE_NS "urn:oasis:names:tc:opendocument:xmlns:office:1.0 "
#define TEXT_NS "urn:oasis:names:tc:opendocument:xmlns:text:1.0 "
#define CALCEXT_NS "urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0 "

constexpr std::string_view SPREADSHEET = OFFICE_NS "spreadsheet";
constexpr std::string_view TABLE = TABLE_NS "table";
constexpr std::string_view TABLE_NAME = TABLE_NS "name";
constexpr std::string_view ROW = TABLE_NS "table-row";
constexpr std::string_view ROWS_REPEATED = TABLE_NS "number-rows-repeated";
constexpr std::string_view CELL = TABLE_NS "table-cell";
constexpr std::string_view COVERED_CELL = TABLE_NS "covered-table-cell";
constexpr std::string_view COLUMNS_REPEATED = TABLE_NS "number-columns-repeated";
constexpr std::string_view VALUE_TYPE = OFFICE_NS "value-type";
constexpr std::string_view VALUE = OFFICE_NS "value";
constexpr std::string_view DATE_VALUE = OFFICE_NS "date-value";
constexpr std::string_view TIME_VALUE = OFFICE_NS "time-value";
constexpr std::string_view BOOLEAN_VALUE = OFFICE_NS "boolean-value";
constexpr std::string_view STRING_VALUE = OFFICE_NS "string-value";
constexpr std::string_view CALC_VALUE_TYPE = CALCEXT_NS "value-type";
constexpr std::string_view ANNOTATION = OFFICE_NS "annotation";
constexpr std::string_view PARAGRAPH = TEXT_NS "p";
constexpr std::string_view SPACES = TEXT_NS "s";
constexpr std::string_view SPACE_COUNT = TEXT_NS "c";
constexpr std::string_view TAB = TEXT_NS "tab";
constexpr std::string_view LINE_BREAK = TEXT_NS "line-break";

// Beyond any spreadsheet application's grid; a cell past them is damage.
constexpr std::uint64_t ROW_LIMIT = std::uint64_t{1} << 24;
constexpr std::uint64_t COLUMN_LIMIT = std::uint64_t{1} << 16;
// Spaces a single text:s may stand for; more is damage, not text.
constexpr std::uint64_t SPACES_LIMIT = 65536;
// A row or cell repeated more often than this is laid out once: its text
// is what matters for cleaning, and a count of 2^31 in a tiny file would
// otherwise stand for gigabytes of copies of one value.
constexpr std::uint64_t MAX_LAID_OUT_REPEAT = 256;

// 256 stays 256 and 257 becomes 1. The position advances by the reduced count too, so after an
// empty cell repeated 300 times at column 0 the next cell is at column 1.
std::uint64_t laid_out(std::uint64_t repeat) { return repeat > MAX_LAID_OUT_REPEAT ? 1 : repeat; }

// A count that is missing, unreadable, zero or too big for 64 bits gives 1, so a bad attribute
// never makes a cell or row vanish.
std::uint64_t repeat_count(const XmlAttributes& attributes, std::string_view name) {
  const auto text = attributes.find(name);
  if (!text) return 1;
  std::uint64_t count = 0;
  const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), count);
  if (error != std::errc() || count == 0) return 1;
  return count;
}

// The cell being read: its attributes' verdict and its paragraphs' text.
struct PendingCell {
  std::uint64_t repeat = 1;
  std::string value_type;
  // Optional, so that an absent attribute differs from an empty one: an empty string-value gives
  // an empty string, an absent one falls back to the paragraphs' text.
  std::optional<std::string> value, date_value, time_value, boolean_value, string_value;
  bool error = false;
  std::string text;
  int paragraphs = 0;
};

class ContentHandler final : public XmlHandler {
 public:
  std::vector<OdsSheet> sheets;

  void start_element(std::string_view name, const XmlAttributes& attributes, std::string_view) override {
    // The skipped element itself counts as 1, so an annotation holding one paragraph goes 1, 2, 1,
    // 0, and the event after its end tag is handled normally again.
    if (skip_depth_ > 0) {
      ++skip_depth_;
      return;
    }
    if (!in_sheet_) {
      if (name == SPREADSHEET) in_body_ = true;
      if (in_body_ && name == TABLE) start_sheet(attributes);
      return;
    }
    if (cell_) {
      start_in_cell(name, attributes);
    } else if (name == ROW) {
      row_repeat_ = laid_out(repeat_count(attributes, ROWS_REPEATED));
      column_ = 0;
      row_cells_.clear();
    } else if (name == CELL || name == COVERED_CELL) {
      start_cell(attributes);
    }
  }

  void end_element(std::string_view name, std::string_view) override {
    if (skip_depth_ > 0) {
      --skip_depth_;
      return;
    }
    if (!in_sheet_) {
      if (name == SPREADSHEET) in_body_ = false;
      return;
    }
    // Tested before the row and table names, so that while a cell is open its end tags are matched
    // by depth alone.
    if (cell_) {
      end_in_cell();
    } else if (name == ROW) {
      end_row();
    } else if (name == TABLE) {
      end_sheet();
    }
  }

  void text(std::string_view text, std::string_view) override {
    // Text directly inside the cell but outside a paragraph, such as indentation, is dropped.
    // Appending lets the text arrive in several pieces.
    if (skip_depth_ == 0 && cell_ && paragraph_depth_ > 0) cell_->text.append(text);
  }

 private:
  void start_sheet(const XmlAttributes& attributes) {
    in_sheet_ = true;
    sheets.push_back(OdsSheet{std::string(attributes.find(TABLE_NAME).value_or("")), SheetRange{}});
    rows_.clear();
    row_ = 0;
    sheet_error_.reset();
  }

  void end_sheet() {
    in_sheet_ = false;
    // A cell beyond the limits was not stored, so the error has to win over a range that would
    // lack it.
    if (sheet_error_) {
      sheets.back().range = core::make_error(*sheet_error_);
    } else {
      sheets.back().range = make_range(std::move(rows_));
    }
    rows_.clear();
  }

  void start_cell(const XmlAttributes& attributes) {
    cell_.emplace();
    cell_->repeat = laid_out(repeat_count(attributes, COLUMNS_REPEATED));
    cell_->value_type = std::string(attributes.find(VALUE_TYPE).value_or(""));
    const auto copy = [&](std::string_view attribute) -> std::optional<std::string> {
      const auto found = attributes.find(attribute);
      return found ? std::optional<std::string>(*found) : std::nullopt;
    };
    cell_->value = copy(VALUE);
    cell_->date_value = copy(DATE_VALUE);
    cell_->time_value = copy(TIME_VALUE);
    cell_->boolean_value = copy(BOOLEAN_VALUE);
    cell_->string_value = copy(STRING_VALUE);
    // An absent attribute compares unequal to "error", so the flag stays false.
    cell_->error = attributes.find(CALC_VALUE_TYPE) == std::optional<std::string_view>("error");
    cell_depth_ = 0;
    paragraph_depth_ = 0;
  }

  void start_in_cell(std::string_view name, const XmlAttributes& attributes) {
    // Counted before the test below, so that depth 1 means a direct child of the cell.
    ++cell_depth_;
    // Annotations, nested tables and frames are not the cell's value.
    if (name == ANNOTATION || name == TABLE || (cell_depth_ == 1 && name != PARAGRAPH)) {
      // The end tag of a skipped element is used up by skip_depth_ and never reaches end_in_cell,
      // so its count is taken back here.
      --cell_depth_;
      skip_depth_ = 1;
      return;
    }
    if (paragraph_depth_ > 0) {
      // Spans and links inside a paragraph only deepen the count, so their text still joins the
      // cell's.
      ++paragraph_depth_;
      if (name == SPACES) {
        cell_->text.append(std::min(repeat_count(attributes, SPACE_COUNT), SPACES_LIMIT), ' ');
      } else if (name == TAB) {
        cell_->text += '\t';
      } else if (name == LINE_BREAK) {
        cell_->text += '\n';
      }
    } else if (name == PARAGRAPH) {
      // Counts paragraphs rather than looking at the text, so an empty first paragraph still gets
      // its line feed: "" and "b" give "\nb".
      if (cell_->paragraphs++ > 0) cell_->text += '\n';
      paragraph_depth_ = 1;
    }
  }

  void end_in_cell() {
    // With no inner element open, this end tag is the cell's own.
    if (cell_depth_ == 0) return end_cell();
    --cell_depth_;
    if (paragraph_depth_ > 0) --paragraph_depth_;
  }

  // Prefers the typed attribute and falls back to the displayed text when it is missing or, for a
  // number, unreadable. Strings are moved out of the cell, so this can run only once per cell.
  Cell cell_value(PendingCell& cell) const {
    if (cell.error) {
      // The error's code is in the displayed text; a code that isn't known is kept as plain text.
      if (auto error = cell_error_from_code(cell.text)) return *error;
      return std::move(cell.text);
    }
    const std::string& type = cell.value_type;
    if (type == "float" || type == "percentage" || type == "currency") {
      if (cell.value) {
        double number = 0;
        const auto [end, error] = std::from_chars(cell.value->data(), cell.value->data() + cell.value->size(), number);
        // The whole attribute must be a number: "12abc" stops early and the displayed text is used
        // instead.
        if (error == std::errc() && end == cell.value->data() + cell.value->size()) return number;
      }
      return std::move(cell.text);
    }
    if (type == "date" && cell.date_value) return IsoDateTime{*cell.date_value};
    if (type == "time" && cell.time_value) return IsoDuration{*cell.time_value};
    if (type == "boolean" && cell.boolean_value) return *cell.boolean_value == "true" || *cell.boolean_value == "1";
    if (type == "string" && cell.string_value) return std::move(*cell.string_value);
    // A cell without a type but with an empty paragraph is not empty in this sense: it gives an
    // empty string, which counts towards the used range.
    if (type.empty() && cell.paragraphs == 0) return std::monostate{};
    return std::move(cell.text);
  }

  void end_cell() {
    Cell value = cell_value(*cell_);
    const std::uint64_t repeat = cell_->repeat;
    // Value and repeat are taken out first, since this destroys them; with cell_ unset, the next
    // tags are read as row content again.
    cell_.reset();
    // Empty cells only move column_, so blank filler up to or past the last column neither widens
    // the range nor raises an error.
    if (!std::holds_alternative<std::monostate>(value)) {
      if (column_ >= COLUMN_LIMIT) {
        sheet_error_ = std::string(OVERSIZED_RANGE) + " (a cell lies beyond the last column a sheet can have)";
      } else {
        // Cuts a run at the grid's edge: at column 65530 a repeat of 10 keeps 6 cells.
        const auto count = static_cast<std::uint32_t>(std::min(repeat, COLUMN_LIMIT - column_));
        row_cells_.push_back(CellRun{static_cast<std::uint32_t>(column_), count, std::move(value)});
      }
    }
    // Stops at the limit, so each later cell with a value meets the check above.
    column_ = std::min(column_ + std::min(repeat, COLUMN_LIMIT), COLUMN_LIMIT);
  }

  void end_row() {
    // A row without values only moves row_, as empty cells do with column_.
    if (!row_cells_.empty()) {
      if (row_ >= ROW_LIMIT) {
        sheet_error_ = std::string(OVERSIZED_RANGE) + " (a cell lies beyond the last row a sheet can have)";
      } else {
        const auto count = static_cast<std::uint32_t>(std::min(row_repeat_, ROW_LIMIT - row_));
        rows_.push_back(RowRun{static_cast<std::uint32_t>(row_), count, std::move(row_cells_)});
      }
      row_cells_.clear();
    }
    row_ = std::min(row_ + std::min(row_repeat_, ROW_LIMIT), ROW_LIMIT);
  }

  bool in_body_ = false;
  bool in_sheet_ = false;
  int skip_depth_ = 0;
  std::vector<RowRun> rows_;
  std::optional<std::string> sheet_error_;
  std::uint64_t row_ = 0, row_repeat_ = 1, column_ = 0;
  std::vector<CellRun> row_cells_;
  std::optional<PendingCell> cell_;
  int cell_depth_ = 0;       // elements open inside the cell
  int paragraph_depth_ = 0;  // elements open inside the current paragraph, itself included
};

}  // namespace

core::Result<std::vector<OdsSheet>> read_ods_content(std::string_view content_xml) {
  ContentHandler handler;
  auto read = read_xml(content_xml, handler, XmlOptions{.namespaces = true});
  if (!read.ok()) return core::make_error(read.error());
  return std::move(handler.sheets);
}

}  // namespace quillet
