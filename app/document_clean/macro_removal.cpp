/*
 * Works out which parts must be dropped from a package and mends the XML that refers to them. The
 * set of left-out names is filled first, from macro projects with findings or that cannot be read,
 * then from parts nothing reads. The rewrites made afterwards consult that set to take the
 * matching entries out of the content types and relationships parts. They hold a pointer to the
 * MacroRemoval, so it must stay in place for as long as they are used.
 */
#include "app/document_clean/macro_removal.hpp"

#include <optional>

#include "app/document_clean/blank_thumbnail.hpp"
#include "app/document_clean/metafile_text.hpp"
#include "app/document_clean/vba_project.hpp"
#include "app/package/ooxml_package.hpp"
#include "app/package/xml_reader.hpp"
#include "app/package/xml_splice.hpp"

namespace quillet {
namespace {

constexpr std::string_view CONTENT_TYPES = "[Content_Types].xml";

// The relationships part of `part` ("xl/vbaProject.bin" has
// "xl/_rels/vbaProject.bin.rels").
std::string relationships_part_of(std::string_view part) {
  // The folder keeps its slash; a part at the top level has none, so "a.bin" gives
  // "_rels/a.bin.rels".
  const auto slash = part.rfind('/');
  const std::string_view folder = slash == std::string_view::npos ? std::string_view() : part.substr(0, slash + 1);
  const std::string_view file = slash == std::string_view::npos ? part : part.substr(slash + 1);
  return std::string(folder) + "_rels/" + std::string(file) + ".rels";
}

// A copy of a part without its elements that `unwanted` picks, each with
// everything inside it; the rest byte for byte.
class ElementRemover final : public XmlHandler {
 public:
  using Unwanted = std::function<bool(std::string_view local_name, const XmlAttributes& attributes)>;

  ElementRemover(std::string_view xml, Unwanted unwanted) : splice_(xml), unwanted_(std::move(unwanted)) {}

  void start_element(std::string_view name, const XmlAttributes& attributes, std::string_view raw) override {
    ++depth_;
    // Once an element is being removed, those inside it are not tested: they go with it, and
    // recording one would lose the outer start.
    if (removing_from_ || !unwanted_(xml_local_name(name), attributes)) return;
    removing_from_ = splice_.begin_of(raw);
    removed_depth_ = depth_;
    removed_start_ = raw;
  }
  void end_element(std::string_view, std::string_view raw) override {
    // Depth tells the removed element's own end from the ends of elements nested in it, which may
    // have the same name. It is compared before being lowered, so it still has the value noted at
    // the start.
    if (removing_from_ && depth_ == removed_depth_) {
      // An empty element's end has no bytes of its own.
      const std::size_t end = raw.empty() ? splice_.end_of(removed_start_) : splice_.end_of(raw);
      splice_.replace(*removing_from_, end, "");
      removing_from_.reset();
    }
    --depth_;
  }

  std::string finish() && { return std::move(splice_).finish(); }

 private:
  XmlSplice splice_;
  Unwanted unwanted_;
  int depth_ = 0;
  std::optional<std::size_t> removing_from_;
  int removed_depth_ = 0;
  std::string_view removed_start_;
};

core::Result<std::string> without_elements(std::string_view xml, ElementRemover::Unwanted unwanted) {
  ElementRemover remover(xml, std::move(unwanted));
  auto read = read_xml(xml, remover, XmlOptions{.namespaces = true, .refuse_doctype = true});
  if (!read.ok()) return core::make_error(read.error());
  return std::move(remover).finish();
}

}  // namespace

// Has three outcomes: an error when the project is too large, an empty optional when it cannot be
// read for another reason, and otherwise the findings, possibly none. Callers must keep the last
// two apart, since an unreadable project is not one without findings.
core::Result<std::optional<std::vector<core::Finding>>> find_in_macros(std::string_view project, const ScanText& scan) {
  auto texts = vba_project_texts(project);
  if (!texts.ok()) {
    if (texts.error() == VBA_TOO_LARGE) return core::make_error(texts.error());
    return std::optional<std::vector<core::Finding>>();
  }
  std::vector<core::Finding> found;
  // The first text is reduced to its printable runs before the scan, while the others are scanned
  // as they are.
  append_unmistakable(found, scan(printable_runs(texts->front())));
  for (std::size_t index = 1; index < texts->size(); ++index) append_unmistakable(found, scan((*texts)[index]));
  // Every stream's characters, whatever the module list says of it.
  for (core::Finding& finding : find_in_embedded_object(project, scan)) found.push_back(std::move(finding));
  return std::optional<std::vector<core::Finding>>(std::move(found));
}

// The result refers to `read_by` without copying it, so the caller must keep that alive while the
// result is in use.
HasReader has_reader(const EntryRewriteFor& read_by) {
  return [&read_by](std::string_view name, std::string_view first_bytes) {
    // A picture's reader reads pictures: other bytes under its name are not.
    if (is_metafile(name) && !is_thumbnail(name)) return is_metafile_content(first_bytes);
    return is_xml_part(name) || is_vba_project(name) || read_by(name) != nullptr;
  };
}

// Fails as a whole when an entry, a project or its relationships cannot be read from the archive,
// or a project is too large. A package without macro projects gives an empty plan.
core::Result<MacroRemoval> MacroRemoval::plan(const ZipArchive& archive, TextCleaner& cleaner) {
  MacroRemoval removal;
  for (std::size_t index = 0; index < archive.entry_count(); ++index) {
    auto entry = archive.entry(index);
    if (!entry.ok()) return core::make_error(entry.error());
    if (!is_vba_project(entry->name)) continue;
    auto project = archive.read(index);
    if (!project.ok()) return core::make_error(project.error());
    auto found = find_in_macros(*project, [&cleaner](std::string_view text) { return cleaner.scan(text); });
    if (!found.ok()) return core::make_error(entry->name + ": " + found.error());
    // An unreadable project is counted as unread and left out; one read without findings stays,
    // together with its relationships; one with findings is left out and each finding is recorded.
    if (!found->has_value()) {
      cleaner.count_unread_parts(1);
    } else if ((*found)->empty()) {
      continue;
    }
    for (const core::Finding& finding : found->value_or(std::vector<core::Finding>{})) {
      cleaner.remove(finding, MACROS_PLACE);
    }
    removal.left_out_.insert(entry->name);
    // What only the project refers to: its signatures, Word's macro data.
    const std::string rels = relationships_part_of(entry->name);
    if (!archive.find(rels)) continue;
    // The relationships part goes too, as the part it describes is no longer there.
    removal.left_out_.insert(rels);
    auto relationships = read_relationships(archive, entry->name);
    if (!relationships.ok()) return core::make_error(relationships.error());
    for (const auto& [id, relationship] : *relationships) {
      removal.left_out_.insert(relationship.target);
      removal.left_out_.insert(relationships_part_of(relationship.target));
    }
  }
  return removal;
}

core::Result<std::monostate> MacroRemoval::leave_out_unread(const ZipArchive& archive, const HasReader& reads,
                                                           TextCleaner& cleaner) {
  // Names already left out are passed off as read, so a macro project dropped by the plan is not
  // counted a second time here. This is why the plan has to come first.
  auto unread = unread_parts(archive, [&](std::string_view name, std::string_view first_bytes) {
    return leaves_out(name) || reads(name, first_bytes);
  });
  if (!unread.ok()) return core::make_error(unread.error());
  cleaner.count_unread_parts(unread->size());
  for (const std::string& name : *unread) {
    left_out_.insert(name);
    // What a part left out refers to goes with it when nothing else reads it.
    left_out_.insert(relationships_part_of(name));
  }
  return std::monostate{};
}

EntryRewrite MacroRemoval::rewrite_for(std::string_view name) const {
  // Emptiness is tested when the rewrite is requested, not when it runs, so the set must be
  // complete by then.
  if (left_out_.empty()) return nullptr;
  if (name == CONTENT_TYPES) {
    return [this](std::string_view xml) {
      return without_elements(xml, [this](std::string_view local, const XmlAttributes& attributes) {
        // Part names here start with a slash and entry names do not: "/xl/vbaProject.bin" is
        // looked up as "xl/vbaProject.bin". Only Override elements name a single part, so Default
        // ones stay.
        const auto part = attributes.find("PartName");
        return local == "Override" && part && part->starts_with('/') && leaves_out(part->substr(1));
      });
    };
  }
  if (!name.ends_with(".rels") || name.find("_rels/") == std::string_view::npos) return nullptr;
  return [this, source = relationships_source(name)](std::string_view xml) {
    return without_elements(xml, [this, &source](std::string_view local, const XmlAttributes& attributes) {
      // Targets are resolved against the part that owns the relationships before the lookup. A
      // missing TargetMode compares unequal to "External" and so counts as internal; external
      // targets are kept, as they name nothing in the package.
      const auto target = attributes.find("Target");
      return local == "Relationship" && target && attributes.find("TargetMode") != std::optional<std::string_view>("External") &&
             leaves_out(resolve_part_name(source, *target));
    });
  };
}

EntryRewriteFor MacroRemoval::after(EntryRewriteFor rewrite_for) const {
  if (left_out_.empty()) return rewrite_for;
  return [this, rewrite_for = std::move(rewrite_for)](std::string_view name) -> EntryRewrite {
    EntryRewrite first = rewrite_for(name);
    // The captured parameter hides the method of the same name; without `this->` the caller's
    // rewrite would be fetched twice and the references never removed.
    EntryRewrite then = this->rewrite_for(name);
    if (!then) return first;
    if (!first) return then;
    return [first = std::move(first), then = std::move(then)](std::string_view content) -> core::Result<std::string> {
      // The removal works on the output of the caller's rewrite, so both changes end up in the
      // part; if the first fails, its error is returned and the second does not run.
      auto rewritten = first(content);
      if (!rewritten.ok()) return rewritten;
      return then(*rewritten);
    };
  };
}

}  // namespace quillet
