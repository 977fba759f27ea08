/*
 * Pulls the sheet list, shared strings and styles out of their XML parts, and decodes cell
 * references such as "B7". For each part a small handler gathers results in a public member while
 * parse() drives the XML reader; the read functions then move that member out. Elements are
 * matched by local name, so the prefix a file uses does not matter.
 */
#include "app/spreadsheet/xlsx_parts.hpp"

#include <charconv>

#include "app/package/xml_reader.hpp"

namespace quillet {
namespace {

using core::make_error;

// Gives 0 when the attribute is missing, does not start with a digit or overflows, because
// std::from_chars then leaves the value alone. Digits ahead of other text count: "12x" gives 12.
std::uint32_t number_attribute(const XmlAttributes& attributes, std::string_view name) {
  const auto text = attributes.find(name);
  std::uint32_t value = 0;
  if (text) std::from_chars(text->data(), text->data() + text->size(), value);
  return value;
}

// The relationship id attribute: "id" in whichever relationships namespace.
std::optional<std::string_view> relationship_id(const XmlAttributes& attributes) {
  // Attributes are looked up by namespace URI, a space and the local name, which relies on parse()
  // turning namespaces on. The two entries are the transitional and strict forms of Office Open
  // XML.
  for (const char* ns : {"http://schemas.openxmlformats.org/officeDocument/2006/relationships id",
                         "http://purl.oclc.org/ooxml/officeDocument/relationships id"}) {
    if (auto id = attributes.find(ns)) return id;
  }
  return std::nullopt;
}

bool is_true(std::optional<std::string_view> value) { return value == "1" || value == "true"; }

class WorkbookHandler final : public XmlHandler {
 public:
  XlsxWorkbookPart part;
  void start_element(std::string_view name, const XmlAttributes& attributes, std::string_view) override {
    const std::string_view local = xml_local_name(name);
    if (local == "sheet") {
      part.sheets.push_back({std::string(attributes.find("name").value_or("")),
                             std::string(relationship_id(attributes).value_or(""))});
    } else if (local == "workbookPr") {
      part.date_1904 = is_true(attributes.find("date1904"));
    }
  }
};

// Each si element opens one string, and the text of its t elements is appended to it, so the
// rich-text runs "Net" and " sales" become "Net sales". Text inside rPh, a phonetic guide, is left
// out.
class SharedStringsHandler final : public XmlHandler {
 public:
  std::vector<std::string> strings;
  void start_element(std::string_view name, const XmlAttributes&, std::string_view) override {
    const std::string_view local = xml_local_name(name);
    if (local == "si") strings.emplace_back();
    if (local == "rPh") ++phonetic_;
    if (local == "t") in_text_ = true;
  }
  void end_element(std::string_view name, std::string_view) override {
    const std::string_view local = xml_local_name(name);
    if (local == "rPh") --phonetic_;
    if (local == "t") in_text_ = false;
  }
  void text(std::string_view text, std::string_view) override {
    if (in_text_ && phonetic_ == 0 && !strings.empty()) strings.back().append(text);
  }

 private:
  bool in_text_ = false;
  int phonetic_ = 0;
};

class StylesHandler final : public XmlHandler {
 public:
  XlsxStyles styles;
  void start_element(std::string_view name, const XmlAttributes& attributes, std::string_view) override {
    const std::string_view local = xml_local_name(name);
    if (local == "numFmt") {
      styles.formats.add(number_attribute(attributes, "numFmtId"),
                         std::string(attributes.find("formatCode").value_or("")));
    } else if (local == "cellXfs") {
      // xf elements also appear under cellStyleXfs; taking those too would shift the indexes that
      // cells use.
      in_cell_xfs_ = true;
    } else if (local == "xf" && in_cell_xfs_) {
      styles.cell_formats.push_back(number_attribute(attributes, "numFmtId"));
    }
  }
  void end_element(std::string_view name, std::string_view) override {
    if (xml_local_name(name) == "cellXfs") in_cell_xfs_ = false;
  }

 private:
  bool in_cell_xfs_ = false;
};

// Takes the handler by value and returns it only after a complete read, so a failed one yields no
// half-filled result.
template <class Handler>
auto parse(std::string_view xml, Handler handler) -> core::Result<Handler> {
  auto read = read_xml(xml, handler, XmlOptions{.namespaces = true});
  if (!read.ok()) return make_error(read.error());
  return handler;
}

}  // namespace

core::Result<XlsxWorkbookPart> read_xlsx_workbook(std::string_view xml) {
  auto handler = parse(xml, WorkbookHandler{});
  if (!handler.ok()) return make_error(handler.error());
  return std::move(handler->part);
}

core::Result<std::vector<std::string>> read_xlsx_shared_strings(std::string_view xml) {
  auto handler = parse(xml, SharedStringsHandler{});
  if (!handler.ok()) return make_error(handler.error());
  return std::move(handler->strings);
}

core::Result<XlsxStyles> read_xlsx_styles(std::string_view xml) {
  auto handler = parse(xml, StylesHandler{});
  if (!handler.ok()) return make_error(handler.error());
  return std::move(handler->styles);
}

// Turns a reference into zero-based indexes. Letters are base-26 digits from A = 1 to Z = 26:
// "BC12" gives 2 * 26 + 3 = 55, so column 54, and row 11. Lower case, "$" and a missing half are
// refused, and the outputs are written only on success.
bool parse_cell_reference(std::string_view reference, std::uint32_t& row, std::uint32_t& column) {
  std::uint64_t col = 0, r = 0;
  std::size_t at = 0;
  for (; at < reference.size() && reference[at] >= 'A' && reference[at] <= 'Z'; ++at) {
    col = col * 26 + static_cast<std::uint64_t>(reference[at] - 'A' + 1);
    // Checked at each letter, so the sum cannot overflow however long the input is.
    if (col > (1u << 24)) return false;
  }
  if (at == 0 || at == reference.size()) return false;
  for (; at < reference.size(); ++at) {
    if (reference[at] < '0' || reference[at] > '9') return false;
    r = r * 10 + static_cast<std::uint64_t>(reference[at] - '0');
    if (r > (1u << 24)) return false;
  }
  // Rows count from 1; row 0 would wrap to the largest index when 1 is taken off.
  if (r == 0) return false;
  row = static_cast<std::uint32_t>(r - 1);
  column = static_cast<std::uint32_t>(col - 1);
  return true;
}

}  // namespace quillet
