/*
 * Makes the cleaned copy of a Word package. The path overloads read the file, open it as a ZIP and
 * create one TextCleaner, whose counts and placeholders become the result. clean_word_package does
 * the work between: it collects style renames, plans which parts to leave out, then rewrites entry
 * by entry with the function docx_part_rewrite picks for each name. The renames must be complete
 * before the first part is rewritten, because the rewriters share them by reference.
 */
#include "app/document_clean/clean_docx.hpp"

#include "app/document_clean/embedded_objects.hpp"
#include "app/document_clean/macro_removal.hpp"
#include "app/document_clean/loose_text_parts.hpp"
#include "app/document_clean/metafile_text.hpp"
#include "app/document_clean/package_cleaners.hpp"
#include "app/document_clean/package_text_parts.hpp"
#include "app/document_clean/text_cleaner.hpp"
#include "app/io/token_key.hpp"
#include "app/document_clean/word_part_rewrite.hpp"
#include "app/document_clean/xml_text_rewrite.hpp"
#include "app/io/file_io.hpp"
#include "app/package/package_rewrite.hpp"
#include "app/package/zip_archive.hpp"

namespace quillet {
namespace {

constexpr std::string_view MAIN_DOCUMENT = "word/document.xml";

// Where the text of a word-processing part is counted; nothing for parts
// that hold no text of the user's (styles, settings, the theme).
std::string_view word_part_place(std::string_view name) {
  if (!name.starts_with("word/") || !name.ends_with(".xml")) return {};
  // Tested before the file names, so word/glossary/document.xml counts as "glossary" and not as
  // "body".
  if (name.starts_with("word/glossary/")) return "glossary";
  // The name starts with "word/", so rfind finds a slash.
  const std::string_view file = name.substr(name.rfind('/') + 1);
  // Charts get no place here because docx_part_rewrite has rules of its own for them further down.
  if (name.starts_with("word/theme/") || name.starts_with("word/charts/")) return {};
  if (file == "document.xml") return "body";
  // Matched by prefix, since these parts are numbered or come in variants: header1.xml and
  // header2.xml both give "header", and commentsExtended.xml gives "comment".
  if (file.starts_with("header")) return "header";
  if (file.starts_with("footer")) return "footer";
  if (file.starts_with("footnotes")) return "footnote";
  if (file.starts_with("endnotes")) return "endnote";
  if (file.starts_with("comments")) return "comment";
  // Styles and lists keep no runs; their names and labels are counted apart.
  if (file == "styles.xml" || file == "stylesWithEffects.xml") return "style name";
  if (file == "numbering.xml") return "list label";
  return {};
}

// Picks the first reader that claims the part; an empty EntryRewrite passes the question on to the
// next one. The returned functions hold the cleaner and the renames by reference and run later, so
// both must live until the package is written. The place is captured as a view, which holds
// because it points to a string literal.
EntryRewrite docx_part_rewrite(std::string_view name, TextCleaner& cleaner, const StyleRenames& renames, int depth) {
  if (const std::string_view place = word_part_place(name); !place.empty()) {
    return [place, &cleaner, &renames](std::string_view xml) { return rewrite_word_part(xml, place, cleaner, &renames); };
  }
  // The people behind comments and tracked changes, with their sign-in names.
  if (name == "word/people.xml") {
    return [&cleaner](std::string_view xml) {
      return rewrite_xml_text(xml, attribute_rules("author name", {{"person", "author"}, {"presenceInfo", "userId"}}),
                              cleaner);
    };
  }
  // Document variables: text a template or macro keeps with the document;
  // a mail merge's data source, whose connection may name its user.
  if (name == "word/settings.xml") {
    return [&cleaner](std::string_view xml) {
      // Each entry names an element and its attribute; the third string, where given, is the place
      // its findings are counted under instead of "document variable".
      return rewrite_xml_text(xml,
                              attribute_rules("document variable", {{"docVar", "val"},
                                                                    {"connectString", "val", "mail merge"},
                                                                    {"query", "val", "mail merge"},
                                                                    {"udl", "val", "mail merge"}}),
                              cleaner);
    };
  }

  // Titles and labels of charts and diagrams, and the text a chart keeps
  // of its data (series names, category labels) and their references.
  if ((name.starts_with("word/charts/") || name.starts_with("word/diagrams/")) && name.ends_with(".xml")) {
    return [&cleaner](std::string_view xml) {
      return rewrite_xml_text(xml, text_rules("chart", {"t", "v", "f"}), cleaner);
    };
  }
  // Word's own parts are settled by now; these readers also serve workbooks. The depth goes along
  // because an embedded document may hold further documents.
  if (EntryRewrite embedded = embedded_package_rewrite(name, cleaner, depth)) return embedded;
  if (EntryRewrite object = embedded_object_rewrite(name, cleaner)) return object;
  if (EntryRewrite picture = metafile_rewrite(name, cleaner)) return picture;
  if (EntryRewrite loose = loose_text_rewrite(name, cleaner)) return loose;
  return shared_part_rewrite(name, cleaner);
}

}  // namespace

// Cleans one package into `out`. Depth is 0 for the document the user chose and above 0 for one
// embedded in another, which changes the failure texts and the progress reports.
core::Result<std::monostate> clean_word_package(const ZipArchive& archive, TextCleaner& cleaner, int depth,
                                                ByteSink& out) {
  // A ZIP that is no Word document, such as a workbook, stops here before anything is written.
  if (!archive.find(MAIN_DOCUMENT)) {
    return core::make_error("couldn't parse DOCX: the package has no " + std::string(MAIN_DOCUMENT));
  }
  // Style ids first: every part that uses a renamed style follows it.
  StyleRenames renames;
  // Both style sheets feed one set of renames, and either may be missing.
  for (const std::string_view styles : {"word/styles.xml", "word/glossary/styles.xml"}) {
    if (!archive.find(styles)) continue;
    auto xml = archive.read(styles);
    if (!xml.ok()) return core::make_error("couldn't parse DOCX: " + xml.error());
    auto added = renames.add_styles(*xml, cleaner);
    if (!added.ok()) return core::make_error("couldn't parse DOCX: " + std::string(styles) + ": " + added.error());
  }
  auto macros = MacroRemoval::plan(archive, cleaner);
  if (!macros.ok()) return core::make_error("couldn't parse DOCX: " + macros.error());
  const EntryRewriteFor read_by = [&cleaner, &renames, depth](std::string_view name) {
    return docx_part_rewrite(name, cleaner, renames, depth);
  };
  // Which parts count as read is asked of the same read_by that rewrites them, so a reader added
  // to docx_part_rewrite takes effect in both steps.
  auto unread = macros->leave_out_unread(archive, has_reader(read_by), cleaner);
  if (!unread.ok()) return core::make_error("couldn't clean DOCX: " + unread.error());
  const EntryRewriteFor rewrite_for = macros->after(read_by);
  // left_out() is asked for after leave_out_unread has run, so that it covers the unread parts
  // too. The `depth == 0` argument keeps progress reports to the outer document.
  return rewrite_package(archive, rewrite_for,
                         depth == 0 ? PackageMessages{.read_entry = "couldn't parse DOCX: ",
                                                      .rewrite = "couldn't parse DOCX: ",
                                                      .write = "couldn't rebuild DOCX: "}
                                    : EMBEDDED_MESSAGES,
                         out, depth == 0, macros->left_out());
}

// Collects the copy in memory and hands it over on success alone; after a failure the partial
// package is dropped with the sink.
core::Result<CleanedDocument> clean_docx(const std::filesystem::path& path, core::Sensitivity sensitivity,
                                         core::RedactionMode mode,
                                         std::span<const core::CustomPattern> custom_patterns) {
  StringSink memory;
  auto cleaned = clean_docx(path, sensitivity, mode, custom_patterns, memory);
  if (cleaned.ok()) cleaned->bytes = memory.take();
  return cleaned;
}

core::Result<CleanedDocument> clean_docx(const std::filesystem::path& path, core::Sensitivity sensitivity,
                                         core::RedactionMode mode,
                                         std::span<const core::CustomPattern> custom_patterns,
                                         ByteSink& out) {
  auto bytes = read_file_bytes(path, MAX_DOCUMENT_FILE_BYTES);
  if (!bytes.ok()) return core::make_error("couldn't read DOCX: " + bytes.error());
  auto archive = ZipArchive::open_bytes(std::move(bytes).value());
  if (!archive.ok()) return core::make_error("couldn't parse DOCX: " + archive.error());
  // One cleaner serves the whole document, embedded packages included, so the totals below cover
  // them all.
  TextCleaner cleaner(sensitivity, mode, custom_patterns, user_token_key());
  auto package = clean_word_package(*archive, cleaner, 0, out);
  if (!package.ok()) return core::make_error(package.error());
  // Read after the rewrite, because the cleaner gathers its counts as the parts pass through it.
  // `bytes` stays empty here, as the copy has already gone to `out`.
  return CleanedDocument{std::string(), cleaner.findings_count(), cleaner.leak_score(),
                         cleaner.places(), cleaner.take_placeholders(), cleaner.unread_parts_left_out()};
}

}  // namespace quillet
