/*
 * Makes the cleaned copy of a spreadsheet package. clean_workbook_package first reads the sheet
 * names and settles their renames, so that formulas in cells, charts and tables can follow them,
 * and then chooses a rewriter per entry. Cell parts and the workbook go to rewrite_sheet_part,
 * parts with simple rules to rewrite_xml_text, and the rest to the readers shared with Word
 * documents. The path overloads add reading, opening and the final counts around it. One
 * TextCleaner runs through all of this and holds the totals.
 */
#include "app/document_clean/clean_xlsx.hpp"

#include "app/document_clean/embedded_objects.hpp"
#include "app/document_clean/macro_removal.hpp"
#include "app/document_clean/loose_text_parts.hpp"
#include "app/document_clean/metafile_text.hpp"
#include "app/document_clean/package_cleaners.hpp"
#include "app/document_clean/package_text_parts.hpp"
#include "app/document_clean/sheet_part_rewrite.hpp"
#include "app/document_clean/sheet_renames.hpp"
#include "app/document_clean/text_cleaner.hpp"
#include "app/io/token_key.hpp"
#include "app/document_clean/xml_text_rewrite.hpp"
#include "app/io/file_io.hpp"
#include "app/package/package_rewrite.hpp"
#include "app/package/zip_archive.hpp"

namespace quillet {
namespace {

constexpr std::string_view WORKBOOK = "xl/workbook.xml";

// A plain prefix and suffix test, so `folder` may end in the middle of a file name: "xl/comments"
// takes xl/comments1.xml. The suffix keeps out relationship parts such as
// xl/worksheets/_rels/sheet1.xml.rels.
bool in_folder(std::string_view name, std::string_view folder) {
  return name.starts_with(folder) && name.ends_with(".xml");
}

// Names compare byte for byte: "XL/Worksheets/a.XML" is copied as it is.
bool holds_cells(std::string_view name) {
  return name == "xl/sharedStrings.xml" || name == WORKBOOK || in_folder(name, "xl/worksheets/");
}

// The rules for the other parts of a workbook that hold the user's text.
std::optional<XmlTextRules> workbook_part_rules(std::string_view name) {
  // A comments part lists its authors as element text, not as attributes, so "author" stands
  // beside "t".
  if (in_folder(name, "xl/comments")) return text_rules("comment", {"t", "author"});
  // The people behind threaded comments, with their sign-in names.
  if (in_folder(name, "xl/persons/")) {
    return attribute_rules("author name", {{"person", "displayName"}, {"person", "userId"}});
  }
  // Connections to databases, files and web pages: connection strings may
  // carry a password.
  if (name == "xl/connections.xml") {
    return attribute_rules("data connection", {{"connection", "description"},
                                               {"connection", "odcFile"},
                                               {"connection", "sourceFile"},
                                               {"dbPr", "connection"},
                                               {"dbPr", "command"},
                                               {"olapPr", "connection"},
                                               {"webPr", "url"},
                                               {"textPr", "sourceFile"}});
  }
  if (in_folder(name, "xl/threadedComments/")) return text_rules("comment", {"text"});
  // The prefix takes xl/charts/chart1.xml but not style1.xml or colors1.xml in the same folder.
  if (in_folder(name, "xl/charts/chart")) return text_rules("chart", {"t", "v", "f"});
  if (in_folder(name, "xl/drawings/drawing")) {
    XmlTextRules rules = text_rules("shape", {"t"});
    // Alternative text and object names are attributes of cNvPr, out of reach of the text rule for
    // "t"; their findings are counted as "image description", not "shape".
    rules.attributes = {{"cNvPr", "descr", "image description"},
                        {"cNvPr", "title", "image description"},
                        {"cNvPr", "name", "image description"}};
    return rules;
  }
  // A pivot table's captions and the names it gives fields and items.
  if (in_folder(name, "xl/pivotTables/")) {
    return attribute_rules("pivot table", {{"pivotTableDefinition", "dataCaption"},
                                           {"pivotTableDefinition", "grandTotalCaption"},
                                           {"pivotTableDefinition", "rowHeaderCaption"},
                                           {"pivotTableDefinition", "colHeaderCaption"},
                                           {"pivotTableDefinition", "errorCaption"},
                                           {"pivotTableDefinition", "missingCaption"},
                                           {"pivotField", "name"},
                                           {"dataField", "name"},
                                           {"item", "n"}});
  }
  // The columns a query brings in, named as in their source.
  if (in_folder(name, "xl/queryTables/")) return attribute_rules("data connection", {{"queryTableField", "name"}});
  // Covers the cache's definition and its records. They hold copies of the source cells' strings,
  // so a value cleaned in the sheet would still be readable here without this rule.
  if (in_folder(name, "xl/pivotCache/")) {
    return attribute_rules("pivot cache", {{"s", "v"}, {"cacheField", "name"}});
  }
  if (in_folder(name, "xl/externalLinks/")) {
    // An external link keeps cached cell values of the other workbook in "v" and that workbook's
    // sheet names in attributes.
    XmlTextRules rules = text_rules("external link", {"v"});
    rules.attributes = {{"sheetName", "val"}};
    return rules;
  }
  if (in_folder(name, "xl/tables/")) {
    XmlTextRules rules = text_rules("table column", {"calculatedColumnFormula", "totalsRowFormula"});
    // Excel expects a table column's name to match the text of its header cell, so a change to how
    // one is cleaned must be made to the other. Filters repeat cell values they select.
    rules.attributes = {{"tableColumn", "name"},
                        {"tableColumn", "totalsRowLabel"},
                        {"filter", "val", "filter"},
                        {"customFilter", "val", "filter"}};
    return rules;
  }
  // No rules doesn't mean no text: the caller goes on to the embedded, object, picture, loose text
  // and shared readers.
  return std::nullopt;
}

}  // namespace

// Cleans one workbook package into `out`, at depth 0 for the chosen file and deeper for an
// embedded one. Sheet names, macros and unread parts are settled before the first entry is
// written, so failures in those steps leave `out` untouched.
core::Result<std::monostate> clean_workbook_package(const ZipArchive& archive, TextCleaner& cleaner, int depth,
                                                    ByteSink& out) {
  // Sheet names first: every formula that refers to a renamed sheet follows it.
  std::vector<std::string> sheet_names;
  // A package without this part is not refused here: the list stays empty and there is no sheet to
  // rename.
  if (archive.find(WORKBOOK)) {
    auto workbook = archive.read(WORKBOOK);
    if (!workbook.ok()) return core::make_error("couldn't read spreadsheet: " + workbook.error());
    auto names = read_sheet_names(*workbook);
    if (!names.ok()) return core::make_error("couldn't parse spreadsheet XML: " + names.error());
    sheet_names = std::move(names).value();
  }
  // Built once and then shared by reference with the rewriters, so it must stay alive until
  // rewrite_package returns.
  const SheetRenames renames(sheet_names, cleaner);

  auto macros = MacroRemoval::plan(archive, cleaner);
  if (!macros.ok()) return core::make_error("couldn't read spreadsheet: " + macros.error());
  const EntryRewriteFor read_by = [&](std::string_view name) -> EntryRewrite {
    // Asked before the rules below, since cells need more than a list of elements:
    // rewrite_sheet_part handles strings, formulas and sheet names together.
    if (holds_cells(name)) {
      return [&](std::string_view xml) { return rewrite_sheet_part(xml, renames, cleaner); };
    }
    if (auto rules = workbook_part_rules(name)) {
      // Carries sheet renames to formulas outside the cells. If the sheet Sales gets a new name, a
      // chart reference such as Sales!$A$1 has to change with it or the chart loses its data.
      rules->formula = [&renames](std::string_view formula) { return renames.apply(formula); };
      // The rules are moved into the function because it runs after this block has ended; the
      // cleaner outlives it and stays a reference.
      return [rules = std::move(*rules), &cleaner](std::string_view xml) {
        return rewrite_xml_text(xml, rules, cleaner);
      };
    }
    if (EntryRewrite embedded = embedded_package_rewrite(name, cleaner, depth)) return embedded;
    if (EntryRewrite object = embedded_object_rewrite(name, cleaner)) return object;
    if (EntryRewrite picture = metafile_rewrite(name, cleaner)) return picture;
    if (EntryRewrite loose = loose_text_rewrite(name, cleaner)) return loose;
    return shared_part_rewrite(name, cleaner);
  };
  // Uses read_by itself to tell which parts have a reader, so a part type added above needs no
  // second list here.
  auto unread = macros->leave_out_unread(archive, has_reader(read_by), cleaner);
  if (!unread.ok()) return core::make_error("couldn't clean spreadsheet: " + unread.error());
  const EntryRewriteFor rewrite_for = macros->after(read_by);
  // An embedded workbook uses the shared embedded messages and reports no progress of its own; the
  // outer document's rewrite does that.
  return rewrite_package(archive, rewrite_for,
                         depth == 0 ? PackageMessages{.read_entry = "couldn't read spreadsheet: ",
                                                      .rewrite = "couldn't parse spreadsheet XML: ",
                                                      .write = "couldn't rebuild spreadsheet: "}
                                    : EMBEDDED_MESSAGES,
                         out, depth == 0, macros->left_out());
}

core::Result<CleanedDocument> clean_xlsx(const std::filesystem::path& path, core::Sensitivity sensitivity,
                                         core::RedactionMode mode,
                                         std::span<const core::CustomPattern> custom_patterns) {
  // The sink's content moves into `bytes` only when cleaning succeeded, so a caller gets a
  // complete package or an error.
  StringSink memory;
  auto cleaned = clean_xlsx(path, sensitivity, mode, custom_patterns, memory);
  if (cleaned.ok()) cleaned->bytes = memory.take();
  return cleaned;
}

core::Result<CleanedDocument> clean_xlsx(const std::filesystem::path& path, core::Sensitivity sensitivity,
                                         core::RedactionMode mode,
                                         std::span<const core::CustomPattern> custom_patterns,
                                         ByteSink& out) {
  // The size limit applies while reading, before the ZIP is opened.
  auto bytes = read_file_bytes(path, MAX_DOCUMENT_FILE_BYTES);
  if (!bytes.ok()) return core::make_error("couldn't read spreadsheet: " + bytes.error());
  auto archive = ZipArchive::open_bytes(std::move(bytes).value());
  if (!archive.ok()) return core::make_error("couldn't open spreadsheet: " + archive.error());

  TextCleaner cleaner(sensitivity, mode, custom_patterns, user_token_key());
  // The failure text passes through unchanged, because clean_workbook_package has already put the
  // prefix for its step on it.
  auto package = clean_workbook_package(*archive, cleaner, 0, out);
  if (!package.ok()) return core::make_error(package.error());
  // Taken from the cleaner once all parts have passed through it, embedded ones included.
  return CleanedDocument{std::string(), cleaner.findings_count(), cleaner.leak_score(),
                         cleaner.places(), cleaner.take_placeholders(), cleaner.unread_parts_left_out()};
}

}  // namespace quillet
