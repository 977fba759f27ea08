#include "app/document_clean/sheet_part_rewrite.hpp"

#include <optional>
#include <set>

#include "app/document_clean/header_footer_text.hpp"
#include "app/document_clean/part_text_handler.hpp"
#include "app/package/tag_attributes.hpp"
#include "app/package/xml_splice.hpp"

namespace quillet {
namespace {

std::string_view header_footer_place(std::string_view local) {
  if (local == "oddHeader" || local == "evenHeader" || local == "firstHeader") return "header";
  if (local == "oddFooter" || local == "evenFooter" || local == "firstFooter") return "footer";
  return {};
}

// The pieces of one cell that decide whether it stays a formula or a number.
struct Cell {
  std::size_t begin = 0;  // the start tag's first byte
  std::string start_tag;  // as written
  std::string type;       // the t attribute
  std::optional<TextPiece> formula;
  std::optional<TextPiece> value;
  std::string shared;          // the index of its shared formula, when it has one
  bool shared_master = false;  // the cell that holds the shared formula's text
};

class SheetPartHandler final : public PartTextHandler {
 public:
  SheetPartHandler(std::string_view xml, const SheetRenames& renames, TextCleaner& cleaner)
      : PartTextHandler(xml), renames_(renames), cleaner_(cleaner) {}

 private:
  void on_start(const Element& element, const XmlAttributes& attributes, std::string_view raw) override {
    const std::string_view local = element.local;
    if (local == "si" || local == "is" || local == "rPh") ++string_;
    if (local == "t") return capture_text(string_, "cell", raw, !attributes.find("xml:space").has_value());
    if (local == "c") {
      cell_.emplace();
      cell_->begin = offset_of(raw);
      cell_->start_tag = std::string(raw);
      cell_->type = std::string(attributes.find("t").value_or(""));
      return;
    }
    if (cell_ && local == "f" && attributes.find("t") == "shared") {
      cell_->shared = std::string(attributes.find("si").value_or(""));
      cell_->shared_master = attributes.find("ref").has_value();
    }
    if (cell_ && (local == "f" || local == "v")) return capture_text(TextPieces::ALONE, "cell", raw);
    if (!header_footer_place(local).empty()) {
      return capture_text(TextPieces::ALONE, std::string(header_footer_place(local)), raw);
    }
    if (local == "dataValidation") {
      for (const std::string_view name : {"prompt", "promptTitle", "error", "errorTitle"}) {
        capture_attribute(raw, attributes, name, "data validation");
      }
    }
    // What a filter keeps showing: values copied from the cells.
    if (local == "filter" || local == "customFilter") capture_attribute(raw, attributes, "val", "filter");
    if (const std::string_view place = rule_formula_place(); !place.empty()) {
      return capture_text(TextPieces::ALONE, std::string(place), raw);
    }
    if (local == "hyperlink") {
      capture_attribute(raw, attributes, "display", "link");
      capture_attribute(raw, attributes, "tooltip", "link");
      capture_attribute(raw, attributes, "location", "link");
    }
    if (local == "sheet") {
      const auto name = attributes.find("name");
      if (const std::string* renamed = name ? renames_.renamed(*name) : nullptr) replace_attribute(raw, "name", *renamed);
    }
    if (local == "definedName") capture_text(TextPieces::ALONE, "defined name", raw);
    // Who has the workbook open for editing, by sign-in name.
    if (local == "fileSharing") capture_attribute(raw, attributes, "userName", "user name");
  }

  bool on_piece(const Element& element, TextPiece& piece) override {
    if (!header_footer_place(element.local).empty()) {
      header_footer(piece);
      return false;
    }
    if (element.local == "definedName") {
      formula_text(piece, "defined name");
      return false;
    }
    if (const std::string_view place = rule_formula_place(); !place.empty()) {
      formula_text(piece, place);
      return false;
    }
    if (!cell_ || (element.local != "f" && element.local != "v")) return true;
    (element.local == "f" ? cell_->formula : cell_->value) = std::move(piece);
    return false;
  }

  void on_end(const Element& element, std::string_view raw) override {
    if (element.local == "c" && cell_) {
      finish_cell(raw);
      cell_.reset();
    }
    if (element.local == "si" || element.local == "is" || element.local == "rPh") ++string_;
  }

  void finish_cell(std::string_view end_tag) {
    Cell& cell = *cell_;
    std::string formula = cell.formula ? renames_.apply(cell.formula->text) : std::string();
    // A shared-string index, a boolean or an error code is no text of the user's.
    const bool value_is_text = cell.value && cell.type != "s" && cell.type != "b" && cell.type != "e";
    const bool formula_leaks = cell.formula && !cleaner_.scan(formula).empty();
    const bool value_leaks = value_is_text && !cleaner_.scan(cell.value->text).empty();
    // A shared formula's other cells take its text from the cell that
    // holds it; once that cell is a value, they become their values too.
    const bool orphaned = !cell.shared.empty() && !cell.shared_master && orphaned_formulas_.contains(cell.shared);
    if (!formula_leaks && !value_leaks && !orphaned) {
      if (cell.formula && formula != cell.formula->text) {
        std::string escaped;
        append_escaped_text(escaped, formula);
        pieces().replace_bytes(cell.formula->begin, cell.formula->end, std::move(escaped));
      }
      return;
    }
    if (cell.shared_master) orphaned_formulas_.insert(cell.shared);
    if (!formula_leaks && !value_leaks && cell.type != "str") {
      // A number, boolean or error keeps its kind.
      std::string body;
      if (cell.value) {
        body = "<v>";
        append_escaped_text(body, cell.value->text);
        body += "</v>";
      }
      return replace_cell(cell, end_tag, cell.type.empty() ? "" : " t=\"" + cell.type + "\"", body);
    }
    // The cell becomes the text of its cleaned value.
    if (formula_leaks) cleaner_.clean(formula, "formula");
    const std::string value = value_is_text ? cleaner_.clean(cell.value->text, "cell") : std::string();
    std::string escaped;
    append_escaped_text(escaped, value);
    replace_cell(cell, end_tag, " t=\"inlineStr\"", "<is><t xml:space=\"preserve\">" + escaped + "</t></is>");
  }

  // Writes the cell anew, with its reference and style, the type attribute
  // `type` (written whole) and `body` inside.
  void replace_cell(const Cell& cell, std::string_view end_tag, const std::string& type, const std::string& body) {
    std::string tag = "<c";
    const auto located = raw_attributes(cell.start_tag);
    for (const std::string_view name : {"r", "s"}) {
      if (const RawAttribute* attribute = find_raw_attribute(located, name)) {
        tag += " " + std::string(name) + "=\"" +
               cell.start_tag.substr(attribute->value_begin, attribute->value_end - attribute->value_begin) + "\"";
      }
    }
    tag += type + ">" + body + "</c>";
    const std::size_t end = end_tag.empty() ? cell.begin + cell.start_tag.size() : offset_of(end_tag) + end_tag.size();
    pieces().replace_bytes(cell.begin, end, std::move(tag));
  }

  void header_footer(const TextPiece& piece) {
    const std::string cleaned = clean_header_footer(
        piece.text, [&](std::string_view literal) { return cleaner_.clean(literal, piece.place); });
    if (cleaned == piece.text) return;
    std::string escaped;
    append_escaped_text(escaped, cleaned);
    pieces().replace_bytes(piece.begin, piece.end, std::move(escaped));
  }

  // The formula of a validation rule (a list of allowed values, a range)
  // or of a conditional format, when the element just met is one: where its
  // findings are counted.
  std::string_view rule_formula_place() const {
    if (cell_ || path().size() < 2) return {};
    const std::string_view local = path().back().local;
    std::string_view owner = path()[path().size() - 2].local;
    // Newer workbooks keep the formula one level down (x14:formula1/xm:f).
    if (local == "f" && (owner == "formula1" || owner == "formula2") && path().size() >= 3) {
      owner = path()[path().size() - 3].local;
    } else if (local != "formula1" && local != "formula2" && local != "formula") {
      return {};
    }
    if (owner == "dataValidation") return "data validation";
    if (owner == "cfRule") return "conditional format";
    return {};
  }

  // A defined name or a rule's formula: renamed sheets are followed; one
  // that holds a secret becomes the quoted text of its cleaned value.
  void formula_text(TextPiece& piece, std::string_view place) {
    const std::string renamed = renames_.apply(piece.text);
    std::string text = renamed;
    if (!cleaner_.scan(renamed).empty()) {
      const std::string cleaned = cleaner_.clean(renamed, place);
      const bool literal = cleaned.size() >= 2 && cleaned.front() == '"' && cleaned.back() == '"';
      if (literal) {
        text = cleaned;
      } else {
        text = "\"";
        for (const char c : cleaned) text += c == '"' ? std::string("\"\"") : std::string(1, c);
        text += "\"";
      }
    }
    if (text == piece.text) return;
    std::string escaped;
    append_escaped_text(escaped, text);
    pieces().replace_bytes(piece.begin, piece.end, std::move(escaped));
  }

  const SheetRenames& renames_;
  TextCleaner& cleaner_;
  std::size_t string_ = 0;  // the stream of the open string
  std::optional<Cell> cell_;
  std::set<std::string, std::less<>> orphaned_formulas_;  // shared formulas whose text went with their cell
};

}  // namespace

core::Result<std::string> rewrite_sheet_part(std::string_view xml, const SheetRenames& renames, TextCleaner& cleaner) {
  SheetPartHandler handler(xml, renames, cleaner);
  return rewrite_part(xml, handler, cleaner, false);
}

core::Result<std::vector<std::string>> read_sheet_names(std::string_view workbook_xml) {
  return xml_attribute_values(workbook_xml, "sheet", "name");
}

}  // namespace quillet
