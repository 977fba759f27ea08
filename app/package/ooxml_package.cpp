/*
 * Finds the parts of a package by following its relationship entries. read_relationships builds
 * the name of the entry that belongs to a part, reads it from the archive and streams it through
 * RelationshipsHandler, which resolves each target against the source part and fills a map by id.
 * main_part does this for the package itself, whose source name is "", and picks its answer with
 * find_relationship. Nothing is cached, so each call reads the archive again.
 */
#include "app/package/ooxml_package.hpp"

#include <vector>

#include "app/package/xml_reader.hpp"

namespace quillet {
namespace {

using core::make_error;

// Keeps a view of the source name and a reference to the caller's map, so both must outlive the
// read.
class RelationshipsHandler final : public XmlHandler {
 public:
  RelationshipsHandler(std::string_view source, std::map<std::string, Relationship>& out)
      : source_(source), out_(out) {}

  void start_element(std::string_view name, const XmlAttributes& attributes, std::string_view) override {
    if (xml_local_name(name) != "Relationship") return;
    const auto id = attributes.find("Id");
    const auto target = attributes.find("Target");
    // An external target names something outside the archive, so there is no part to resolve. An
    // element without an id or target is passed over without an error.
    if (!id || !target || attributes.find("TargetMode") == std::optional<std::string_view>("External")) return;
    // A repeated id replaces the earlier entry. A missing type becomes "", which find_relationship
    // can't match because its suffix starts with "/".
    out_[std::string(*id)] =
        Relationship{std::string(attributes.find("Type").value_or("")), resolve_part_name(source_, *target)};
  }

 private:
  std::string_view source_;
  std::map<std::string, Relationship>& out_;
};

}  // namespace

std::string resolve_part_name(std::string_view source, std::string_view target) {
  std::vector<std::string> parts;
  std::string_view rest = target;
  if (!rest.empty() && rest.front() == '/') {
    rest.remove_prefix(1);
  } else {
    // The folder of "xl/workbook.xml" is "xl"; a source without "/", the package's "" included,
    // has none.
    const auto slash = source.rfind('/');
    std::string_view folder = slash == std::string_view::npos ? std::string_view() : source.substr(0, slash);
    while (!folder.empty()) {
      const auto next = folder.find('/');
      parts.emplace_back(folder.substr(0, next));
      folder = next == std::string_view::npos ? std::string_view() : folder.substr(next + 1);
    }
  }
  while (!rest.empty()) {
    const auto next = rest.find('/');
    const std::string_view piece = rest.substr(0, next);
    if (piece == "..") {
      // A ".." with nothing left to remove is dropped, so "../../b.xml" from "xl/a.xml" gives
      // "b.xml".
      if (!parts.empty()) parts.pop_back();
    } else if (!piece.empty() && piece != ".") {
      parts.emplace_back(piece);
    }
    rest = next == std::string_view::npos ? std::string_view() : rest.substr(next + 1);
  }
  std::string out;
  for (const std::string& part : parts) {
    if (!out.empty()) out += '/';
    out += part;
  }
  return out;
}

std::string relationships_source(std::string_view rels) {
  const auto marker = rels.rfind("_rels/");
  if (marker == std::string_view::npos || !rels.ends_with(".rels")) return {};
  // For "xl/_rels/workbook.xml.rels" (26 bytes, marker 3) this joins "xl/" and the 26 - 3 - 6 - 5
  // = 12 bytes "workbook.xml". The count can't go below 0: "_rels/" ends in a slash, which ".rels"
  // lacks, so the two can't overlap.
  return std::string(rels.substr(0, marker)) +
         std::string(rels.substr(marker + 6, rels.size() - marker - 6 - 5));
}

core::Result<std::map<std::string, Relationship>> read_relationships(const ZipArchive& archive,
                                                                     std::string_view part) {
  const auto slash = part.rfind('/');
  const std::string folder = slash == std::string_view::npos ? "" : std::string(part.substr(0, slash + 1));
  const std::string file(slash == std::string_view::npos ? part : part.substr(slash + 1));
  const std::string rels = folder + "_rels/" + file + ".rels";
  std::map<std::string, Relationship> relationships;
  // A missing entry gives an empty map, so main_part then reports that there is no main document.
  if (!archive.find(rels)) return relationships;
  auto content = archive.read(rels);
  if (!content.ok()) return make_error(content.error());
  RelationshipsHandler handler(part, relationships);
  auto read = read_xml(*content, handler, XmlOptions{.namespaces = true});
  if (!read.ok()) return make_error(read.error());
  return relationships;
}

core::Result<std::string> main_part(const ZipArchive& archive) {
  auto relationships = read_relationships(archive, "");
  if (!relationships.ok()) return make_error(relationships.error());
  if (const Relationship* main = find_relationship(*relationships, "officeDocument")) return main->target;
  return make_error("no main document in the package");
}

const Relationship* find_relationship(const std::map<std::string, Relationship>& relationships,
                                      std::string_view kind) {
  // The leading "/" makes the whole last segment match: "Document" doesn't find a type ending in
  // "/officeDocument".
  const std::string suffix = "/" + std::string(kind);
  // The map runs in the order of the ids as strings, so "rId10" is tried before "rId2". The
  // pointer returned belongs to the caller's map.
  for (const auto& [id, relationship] : relationships) {
    if (relationship.type.size() >= suffix.size() &&
        relationship.type.compare(relationship.type.size() - suffix.size(), suffix.size(), suffix) == 0) {
      return &relationship;
    }
  }
  return nullptr;
}

}  // namespace quillet
