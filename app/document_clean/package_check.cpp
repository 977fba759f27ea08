#include "app/document_clean/package_check.hpp"

#include <algorithm>
#include <string>

#include "app/document_clean/embedded_objects.hpp"
#include "app/document_clean/embedded_packages.hpp"
#include "app/document_clean/loose_text_parts.hpp"
#include "app/document_clean/metafile_text.hpp"
#include "app/document_clean/data_mashup.hpp"
#include "app/document_clean/macro_removal.hpp"
#include "app/document_clean/unread_parts.hpp"
#include "app/document_clean/vba_project.hpp"
#include "app/package/xml_reader.hpp"
#include "app/package/zip_archive.hpp"
#include "quillet/core/detect.hpp"

namespace quillet {
namespace {

constexpr std::string_view TEXT_ELEMENTS[] = {
    "t", "delText", "instrText", "v", "f", "text", "definedName", "oddHeader", "evenHeader", "firstHeader",
    "oddFooter", "evenFooter", "firstFooter", "author",
    // formulas of validation rules, conditional formats and table columns
    "formula1", "formula2", "formula", "calculatedColumnFormula", "totalsRowFormula"};
constexpr std::string_view TEXT_ATTRIBUTES[] = {
    "descr", "title", "alt", "tooltip", "instr", "Target", "prompt", "promptTitle", "error", "errorTitle", "display",
    // authors and their sign-in names
    "author", "initials", "userId", "displayName", "userName", "ed",
    // data connections
    "connection", "command", "url", "odcFile", "sourceFile", "description",
    // entries of content controls' drop-downs, labels of tables' totals
    "displayText", "totalsRowLabel",
    // pivot tables' captions
    "dataCaption", "grandTotalCaption", "rowHeaderCaption", "colHeaderCaption", "errorCaption", "missingCaption"};
// Elements whose "val" attribute is user text.
constexpr std::string_view VALUE_ELEMENTS[] = {
    "sheetName", "alias", "tag", "docVar", "listEntry", "helpText", "statusText", "default", "lvlText",
    "connectString", "query", "udl", "filter", "customFilter", "tblCaption", "tblDescription", "aliases"};

template <std::size_t N>
bool listed(std::string_view name, const std::string_view (&names)[N]) {
  return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// Reads the texts of one part; each finished text goes to `scan`.
class PartText final : public XmlHandler {
 public:
  PartText(bool everything, std::vector<std::string>& texts, std::vector<std::string>& other_attributes)
      : everything_(everything), texts_(texts), other_attributes_(other_attributes) {}

  void start_element(std::string_view name, const XmlAttributes& attributes, std::string_view) override {
    flush_other_text();
    const std::string_view local = xml_local_name(name);
    if (local == "p" || local == "si" || local == "is") ++joined_;
    if (local == "style") ++styles_;
    if (local == "c") cell_type_ = std::string(attributes.find("t").value_or(""));
    for (const std::string_view attribute : TEXT_ATTRIBUTES) {
      if (auto value = attributes.find_local(attribute)) texts_.emplace_back(*value);
    }
    // Every other attribute too, for the kinds of value no structure holds
    // by chance (unmistakable()): a value of those kinds anywhere in a part
    // is a leak, wherever the rewriter missed it.
    attributes.each([this](std::string_view attribute, std::string_view value) {
      if (value.size() >= 6 && !listed(xml_local_name(attribute), TEXT_ATTRIBUTES)) other_attributes_.emplace_back(value);
    });
    // Strings cached for pivot tables, column names, content controls' names,
    // document variables, form fields' texts and entries, list labels, mail
    // merges' sources, filters' values.
    if (local == "s" || listed(local, VALUE_ELEMENTS)) {
      if (auto value = attributes.find_local(local == "s" ? "v" : "val")) texts_.emplace_back(*value);
    }
    if (local == "listItem") {
      if (auto value = attributes.find_local("value")) texts_.emplace_back(*value);
    }
    if (local == "textpath") {
      if (auto value = attributes.find_local("string")) texts_.emplace_back(*value);
    }
    // Names of columns, fields, pictures and styles; items' captions.
    if (local == "tableColumn" || local == "cacheField" || local == "pivotField" || local == "dataField" ||
        local == "queryTableField" || local == "docPr" || local == "cNvPr") {
      if (auto value = attributes.find_local("name")) texts_.emplace_back(*value);
    }
    if (local == "name" && styles_ > 0) {
      if (auto value = attributes.find_local("val")) texts_.emplace_back(*value);
    }
    if (local == "item") {
      if (auto value = attributes.find("n")) texts_.emplace_back(*value);
    }
    const bool skipped_value = local == "v" && (cell_type_ == "s" || cell_type_ == "b" || cell_type_ == "e");
    reading_.push_back((everything_ || listed(local, TEXT_ELEMENTS)) && !skipped_value);
  }
  void end_element(std::string_view name, std::string_view) override {
    flush_other_text();
    const std::string_view local = xml_local_name(name);
    reading_.pop_back();
    if (joined_ == 0) flush();
    if (local == "p" || local == "si" || local == "is") {
      if (joined_ > 0) --joined_;
      // Paragraphs of one part are lines of one text, as a reader shows them.
      if (local == "p") {
        paragraph_text_ += current_;
        paragraph_text_ += '\n';
        current_.clear();
      } else {
        flush();
      }
      if (joined_ == 0) flush_paragraphs();
    }
    if (local == "c") cell_type_.clear();
    if (local == "style" && styles_ > 0) --styles_;
  }
  void text(std::string_view text, std::string_view) override {
    if (!reading_.empty() && reading_.back()) {
      current_.append(text);
    } else {
      // The text of elements no rule names is read for the unmistakable
      // kinds, as other attributes are.
      other_text_.append(text);
    }
  }
  void finish() {
    flush_other_text();
    flush();
    flush_paragraphs();
  }

 private:
  void flush() {
    if (!current_.empty()) texts_.push_back(std::move(current_));
    current_.clear();
  }
  void flush_other_text() {
    if (other_text_.size() >= 6) other_attributes_.push_back(std::move(other_text_));
    other_text_.clear();
  }
  void flush_paragraphs() {
    if (!paragraph_text_.empty()) texts_.push_back(std::move(paragraph_text_));
    paragraph_text_.clear();
  }

  bool everything_;
  std::vector<std::string>& texts_;
  std::vector<std::string>& other_attributes_;
  std::vector<bool> reading_;
  std::size_t joined_ = 0;
  std::size_t styles_ = 0;  // open style definitions
  std::string cell_type_;
  std::string current_;
  std::string paragraph_text_;
  std::string other_text_;
};

bool all_text(std::string_view name) {
  return name.starts_with("docProps/") ||
         (name.starts_with("customXml/item") && !name.starts_with("customXml/itemProps"));
}

// The leaks of every part of `archive`, each counted under its part's name
// (after `prefix`, the names of the packages it is embedded in).
core::Result<std::monostate> find_leaks_in(const ZipArchive& archive, core::Sensitivity sensitivity,
                                           std::span<const core::CustomPattern> custom_patterns, int depth,
                                           const std::string& prefix, std::vector<PlaceCount>& leaks) {
  const ScanText scan = [&](std::string_view text) { return core::scan_text(text, sensitivity, custom_patterns); };
  for (std::size_t index = 0; index < archive.entry_count(); ++index) {
    auto entry = archive.entry(index);
    if (!entry.ok()) return core::make_error(entry.error());
    const std::string place = prefix + entry->name;
    if (embedded_package(entry->name) != EmbeddedPackage::None) {
      if (depth + 1 > MAX_EMBEDDING_DEPTH) return core::make_error(place + ": documents are embedded too deep");
      auto content = archive.read(index);
      if (!content.ok()) return core::make_error(content.error());
      auto inner = ZipArchive::open_bytes(std::move(content).value(), MAX_EMBEDDED_PACKAGE_BYTES);
      if (!inner.ok()) return core::make_error(place + ": " + inner.error());
      auto found = find_leaks_in(*inner, sensitivity, custom_patterns, depth + 1, place + "/", leaks);
      if (!found.ok()) return found;
      continue;
    }
    // Objects no rewriter knows, and pictures that draw text.
    const bool metafile = is_metafile(entry->name);
    if (metafile || is_embedded_object(entry->name)) {
      if (metafile) {
        auto start = archive.read_start(index, METAFILE_MAGIC_BYTES);
        if (!start.ok()) return core::make_error(place + ": " + start.error());
        if (!is_metafile_content(*start)) return core::make_error(place + " is a part quillet can't read");
      }
      auto content = archive.read(index);
      if (!content.ok()) return core::make_error(content.error());
      const std::size_t found = metafile ? blank_metafile_text(*content, scan).findings.size()
                                         : find_in_embedded_object(*content, scan).size();
      if (found > 0) leaks.push_back({place, found});
      continue;
    }
    // Macros that hold a value are left out of a copy; any still here stop it.
    if (is_vba_project(entry->name)) {
      auto content = archive.read(index);
      if (!content.ok()) return core::make_error(content.error());
      auto found = find_in_macros(*content, scan);
      if (!found.ok()) return core::make_error(place + ": " + found.error());
      if (!found->has_value()) return core::make_error(place + " holds macros quillet can't read");
      if (const std::size_t count = (*found)->size(); count > 0) leaks.push_back({place + " (macros)", count});
      continue;
    }
    if (const LooseText kind = loose_text_kind(entry->name); kind != LooseText::None) {
      auto content = archive.read(index);
      if (!content.ok()) return core::make_error(content.error());
      std::size_t found = 0;
      for (const std::string& text : loose_texts(*content, kind)) found += scan(text).size();
      if (found > 0) leaks.push_back({place, found});
      continue;
    }
    // Any other part is read as XML, or known to hold no text, or the copy
    // is refused: what this reader can't read is not called clean.
    if (!is_xml_part(entry->name)) {
      auto start = archive.read_start(index, PART_MAGIC_BYTES);
      if (!start.ok()) return core::make_error(place + ": " + start.error());
      if (holds_no_user_text(entry->name, *start)) continue;
      return core::make_error(place + " is a part quillet can't read");
    }
    auto content = archive.read(index);
    if (!content.ok()) return core::make_error(content.error());
    // A workbook's queries: their formulas, in a stream of their own.
    if (all_text(entry->name)) {
      auto queries = data_mashup_texts(*content);
      if (!queries.ok()) return core::make_error(place + ": " + queries.error());
      if (queries->has_value()) {
        std::size_t found = 0;
        for (const std::string& text : **queries) found += scan(text).size();
        if (found > 0) leaks.push_back({place + " (queries)", found});
        continue;
      }
    }
    std::vector<std::string> texts;
    std::vector<std::string> other_attributes;
    PartText reader(all_text(entry->name), texts, other_attributes);
    auto read = read_xml(*content, reader);
    if (!read.ok()) return core::make_error(place + ": " + read.error());
    reader.finish();
    std::uint64_t found = 0;
    for (const std::string& text : texts) found += core::scan_text(text, sensitivity, custom_patterns).size();
    for (const std::string& value : other_attributes) {
      for (const core::Finding& finding : core::scan_text(value, sensitivity, {})) found += unmistakable(finding.type);
    }
    if (found > 0) leaks.push_back({place, found});
  }
  return std::monostate{};
}

core::Result<std::vector<PlaceCount>> find_leaks(core::Result<ZipArchive> archive, core::Sensitivity sensitivity,
                                                 std::span<const core::CustomPattern> custom_patterns) {
  if (!archive.ok()) return core::make_error(archive.error());
  std::vector<PlaceCount> leaks;
  auto found = find_leaks_in(*archive, sensitivity, custom_patterns, 0, "", leaks);
  if (!found.ok()) return core::make_error(found.error());
  return leaks;
}

}  // namespace

core::Result<std::vector<PlaceCount>> find_package_leaks(std::string_view package, core::Sensitivity sensitivity,
                                                         std::span<const core::CustomPattern> custom_patterns) {
  return find_leaks(ZipArchive::open_bytes(std::string(package)), sensitivity, custom_patterns);
}

core::Result<std::vector<PlaceCount>> find_package_leaks_in_file(const std::filesystem::path& package,
                                                                 core::Sensitivity sensitivity,
                                                                 std::span<const core::CustomPattern> custom_patterns) {
  return find_leaks(ZipArchive::open_file(package), sensitivity, custom_patterns);
}

}  // namespace quillet
