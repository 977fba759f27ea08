/*
 * Cleans a PDF in stages: load it, walk the page contents, walk the annotation appearances, clean
 * strings and attachments, then write the result. The walks only collect rewritten streams in a
 * list of edits, which is applied once everything has been searched, while strings and attachments
 * are changed in the document at once. The set of visited forms passes from the page walks to the
 * appearance walks, so an appearance already in it is not searched again. The outcome is an error,
 * an empty optional for an encrypted document, or the cleaned bytes, which are the loaded ones
 * when nothing was found.
 */
#include "app/pdf_clean/clean_pdf.hpp"

#include "app/pdf_clean/qpdf.hpp"

#include <exception>
#include <map>
#include <set>
#include <vector>

#include "app/io/work_progress.hpp"
#include "app/pdf_clean/attachments.hpp"
#include "app/pdf_clean/decode_budget.hpp"
#include "app/pdf_clean/document_strings.hpp"
#include "app/pdf_clean/found_text.hpp"
#include "app/pdf_clean/page_tree_bounds.hpp"
#include "app/pdf_clean/pdf_document.hpp"
#include "app/pdf_clean/pdf_places.hpp"
#include "app/pdf_clean/walker.hpp"
#include "quillet/core/score.hpp"

namespace quillet {
namespace {

using core::make_error;
using pdf::ContentEdit;
using pdf::ObjectId;

// The pages in document order, for walking and for the numbers in messages, and again by object
// id, which is how an edit is later recognised as belonging to a page.
struct Pages {
  std::vector<QPDFObjectHandle> handles;
  std::map<ObjectId, QPDFObjectHandle> by_id;
};

Pages list_pages(QPDF& doc) {
  Pages pages;
  pages.handles = doc.getAllPages();
  for (const auto& page : pages.handles) pages.by_id.emplace(pdf::object_id(page), page);
  return pages;
}

// Walks every page. Any page or form that cannot be read, parsed or
// re-encoded fails the whole document: skipping it could report a copy as
// clean while its text is still in it.
core::Result<std::vector<core::Finding>> walk_pages(
    QPDF& doc, const Pages& pages, core::Sensitivity sensitivity,
    std::span<const core::CustomPattern> custom_patterns, std::set<ObjectId>& visited_forms,
    std::vector<ContentEdit>& edits) {
  std::vector<core::Finding> findings;
  for (std::size_t number = 0; number < pages.handles.size(); ++number) {
    // A false return means the user or caller has cancelled; the walk ends as an error, so no
    // half-searched document comes out.
    if (!report_progress(number, pages.handles.size())) return make_error(std::string(CANCELLED_MESSAGE));
    QPDFObjectHandle page = pages.handles[number];
    const std::string where = "page " + std::to_string(number + 1) + ": ";
    std::string content;
    try {
      content = pdf::page_content(page);
    } catch (const std::exception& e) {
      return make_error("couldn't read PDF page content: " + where + e.what());
    }
    // A new walker for each page keeps findings() and modified() to that page, while
    // `visited_forms` and `edits` carry on from page to page.
    pdf::Walker walker(doc, sensitivity, custom_patterns);
    auto rewritten = walker.process(content, pdf::page_resources(page), 0, visited_forms, edits);
    if (!rewritten) {
      return make_error("couldn't parse PDF page content: " + where + rewritten.error());
    }
    findings.insert(findings.end(), walker.findings().begin(), walker.findings().end());
    // A page is also rewritten when the walker reports no change but returns other text than it
    // was given. An empty result counts only if modified() is true, so it cannot blank a page by
    // itself.
    if (walker.modified() || (!rewritten->empty() && *rewritten != content)) {
      edits.push_back(ContentEdit{pdf::object_id(page), std::move(*rewritten)});
    }
  }
  return findings;
}

// The appearance streams of one annotation: /N, /R and /D, each a stream
// or a dictionary of streams by state.
std::vector<QPDFObjectHandle> appearance_streams(QPDFObjectHandle annot) {
  std::vector<QPDFObjectHandle> streams;
  QPDFObjectHandle ap = pdf::resolved_key(annot, "/AP");
  if (!ap.isDictionary()) return streams;
  for (const char* key : {"/N", "/R", "/D"}) {
    QPDFObjectHandle entry = ap.getKey(key);
    if (entry.isStream()) {
      streams.push_back(entry);
    } else if (entry.isDictionary()) {
      // A check box, for example, may hold /N << /On 5 0 R /Off 6 0 R >>: both streams are taken,
      // not just the state now shown, because the hidden one stays in the file.
      for (const std::string& state : entry.getKeys()) {
        if (entry.getKey(state).isStream()) streams.push_back(entry.getKey(state));
      }
    }
  }
  return streams;
}

// Annotation and field appearances are forms drawn by the viewer rather
// than by the page: each is walked like a form, once per document.
core::Result<bool> walk_appearances(QPDF& doc, const Pages& pages,
                                    const std::map<ObjectId, std::string>& places,
                                    core::Sensitivity sensitivity,
                                    std::span<const core::CustomPattern> custom_patterns,
                                    std::set<ObjectId>& visited_forms,
                                    std::vector<ContentEdit>& edits, pdf::FoundText& found) {
  for (QPDFObjectHandle page : pages.handles) {
    QPDFObjectHandle annots = page.getKey("/Annots");
    if (!annots.isArray()) continue;
    for (QPDFObjectHandle annot : annots.getArrayAsVector()) {
      if (!annot.isDictionary()) continue;
      const bool widget = annot.getKey("/Subtype").isName() &&
                          annot.getKey("/Subtype").getName() == "/Widget";
      for (QPDFObjectHandle stream : appearance_streams(annot)) {
        // Edits are applied by object id, so a stream without one could not be replaced later.
        if (!stream.isIndirect()) continue;
        const ObjectId id = pdf::object_id(stream);
        if (visited_forms.contains(id)) continue;
        // Marked before the walk, so that an appearance shared by several annotations, or one that
        // leads back to itself, is not entered again. Its findings count under the first
        // annotation that uses it.
        visited_forms.insert(id);
        std::string content;
        try {
          content = pdf::decoded_stream_data(stream);
        } catch (const std::exception& e) {
          return make_error("couldn't read PDF annotation appearance: " + std::string(e.what()));
        }
        QPDFObjectHandle resources = pdf::resolved_key(stream.getDict(), "/Resources");
        // An appearance may leave out its resources; the walker then gets an empty dictionary
        // instead of null.
        if (!resources.isDictionary()) resources = QPDFObjectHandle::newDictionary();
        pdf::Walker walker(doc, sensitivity, custom_patterns);
        auto rewritten = walker.process(content, resources, 1, visited_forms, edits);
        if (!rewritten) {
          return make_error("couldn't parse PDF annotation appearance: " + rewritten.error());
        }
        // Only an indirect annotation has an id to look up in `places`; a direct one is placed by
        // its subtype, with widgets under form fields and the rest under annotations.
        const std::string& place = annot.isIndirect()
                                       ? pdf::place_of(places, pdf::object_id(annot))
                                       : (widget ? pdf::PLACE_FORM_FIELDS : pdf::PLACE_ANNOTATIONS);
        found.add(place, walker.findings());
        if (walker.modified()) edits.push_back(ContentEdit{id, std::move(*rewritten)});
      }
    }
  }
  // The value carries no information; callers look only at whether the walk failed.
  return true;
}

// The order of the steps matters: all searching comes before the decision whether anything was
// found, and all edits are applied before the document is serialized. An exception outside the try
// blocks here ends in clean_pdf(), which reports it as a parse error.
core::Result<std::optional<CleanedPdf>> clean_loaded(
    pdf::LoadedPdf& loaded, core::Sensitivity sensitivity,
    std::span<const core::CustomPattern> custom_patterns) {
  QPDF& doc = *loaded.doc;
  if (pdf::is_encrypted(doc)) return std::optional<CleanedPdf>();

  Pages pages;
  try {
    // Asked before list_pages(), which makes qpdf go through the whole page tree; a tree with a
    // reported problem is refused without that.
    if (auto problem = pdf::page_tree_problem(doc)) return make_error(std::string(REFUSED_PDF_PREFIX) + *problem);
    pages = list_pages(doc);
  } catch (const std::exception& e) {
    return make_error(std::string("couldn't parse PDF: ") + e.what());
  }
  std::vector<ContentEdit> edits;
  std::set<ObjectId> visited_forms;
  auto findings = walk_pages(doc, pages, sensitivity, custom_patterns, visited_forms, edits);
  if (!findings) return make_error(findings.error());
  pdf::FoundText found;
  found.add(pdf::PLACE_BODY, *findings);

  std::map<ObjectId, std::string> places;
  try {
    // Worked out before the later steps because both the appearance walk and the string cleaning
    // file their findings by it.
    places = pdf::place_objects(doc);
    auto walked = walk_appearances(doc, pages, places, sensitivity, custom_patterns, visited_forms,
                                   edits, found);
    if (!walked) return make_error(walked.error());
    pdf::clean_object_strings(doc, places, sensitivity, custom_patterns, found);
    pdf::clean_attachments(doc, sensitivity, custom_patterns, found);
  } catch (const std::exception& e) {
    return make_error(std::string("couldn't clean PDF objects: ") + e.what());
  }

  // Edits collected without a finding are dropped here, so a page whose content merely came back
  // written differently does not change the file.
  if (found.count() == 0) {
    // The bytes that were walked, not a second read that could differ.
    return std::optional<CleanedPdf>(CleanedPdf{std::move(*loaded.bytes), 0, 100, {}});
  }

  for (const ContentEdit& edit : edits) {
    // An edit with a page's id names the page dictionary, not a stream, and so needs
    // replace_page_content(). The other ids belong to forms and appearances, whose stream data is
    // replaced directly.
    if (const auto page = pages.by_id.find(edit.id); page != pages.by_id.end()) {
      try {
        pdf::replace_page_content(doc, page->second, edit.content);
      } catch (const std::exception& e) {
        return make_error(std::string("couldn't rewrite PDF page: ") + e.what());
      }
    } else {
      QPDFObjectHandle stream = doc.getObject(static_cast<int>(edit.id.number), edit.id.generation);
      if (stream.isStream()) {
        // The edit holds decoded content, so the old filter and its parameters must go with the
        // old data.
        stream.replaceStreamData(edit.content, QPDFObjectHandle::newNull(),
                                 QPDFObjectHandle::newNull());
      }
    }
  }

  // A page's thumbnail is a picture of the page as it was: viewers that
  // show it would show what the boxes cover.
  for (QPDFObjectHandle page : pages.handles) {
    if (page.isDictionary() && page.hasKey("/Thumb")) page.removeKey("/Thumb");
  }
  // An editor's private data (Illustrator keeps its whole drawing there)
  // holds the text as it was; readers do without it.
  try {
    // Looks at all objects and not just the pages, since the catalog and form streams can carry
    // this key too. A stream's dictionary is reached through the stream.
    for (QPDFObjectHandle object : doc.getAllObjects()) {
      QPDFObjectHandle dictionary = object.isStream() ? object.getDict() : object;
      if (dictionary.isDictionary() && dictionary.hasKey("/PieceInfo")) dictionary.removeKey("/PieceInfo");
    }
  } catch (const std::exception& e) {
    return make_error(std::string("couldn't clean PDF objects: ") + e.what());
  }

  CleanedPdf cleaned;
  cleaned.findings_count = found.count();
  cleaned.leak_score = core::leak_score(found.findings());
  cleaned.places = found.places();
  try {
    // Has to come last: it writes the document as it stands, with the edits and removals made
    // above.
    cleaned.bytes = pdf::serialize(doc);
  } catch (const std::exception& e) {
    return make_error(std::string("couldn't rebuild PDF: ") + e.what());
  }
  return std::optional<CleanedPdf>(std::move(cleaned));
}

}  // namespace

core::Result<std::optional<CleanedPdf>> clean_pdf(
    const std::filesystem::path& path, core::Sensitivity sensitivity,
    std::span<const core::CustomPattern> custom_patterns) {
  // Created before loading, so it is in force for the whole job, and outside the try block, so the
  // catch can still ask it for a refusal.
  const pdf::DocumentDecodeBudget budget;
  // A stream past its budget makes the document a bomb, however the step
  // that met it carried on: that refusal outranks any other outcome.
  const auto refused = [&budget] { return make_error(std::string(REFUSED_PDF_PREFIX) + budget.refusal()); };
  try {
    auto loaded = pdf::load_pdf(path.string());
    // Checked before `loaded` itself, so that a load that failed because of the budget is reported
    // as a refusal and not as a parse error.
    if (!budget.refusal().empty()) return refused();
    if (!loaded) return make_error("couldn't parse PDF: " + loaded.error());
    auto cleaned = clean_loaded(*loaded, sensitivity, custom_patterns);
    // Even a successful clean is discarded here. clean_attachments(), for one, catches the
    // exception from a stream it cannot decode and carries on, so success alone does not show that
    // the budget held.
    if (!budget.refusal().empty()) return refused();
    return cleaned;
  } catch (const std::exception& e) {
    if (!budget.refusal().empty()) return refused();
    // Loading, or object access anywhere in the walk.
    return make_error(std::string("couldn't parse PDF: ") + e.what());
  }
}

}  // namespace quillet
