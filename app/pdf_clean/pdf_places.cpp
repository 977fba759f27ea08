/*
 * Labels indirect objects with the part of the document they belong to, and collects the ids of
 * XFA and script streams. `place_objects` runs one Marker from several starting points in turn;
 * since the first label stays, the order of those calls decides where an object reachable from two
 * of them belongs. Objects that no walk reaches are absent from the map, and `place_of` answers
 * for them with the body. The two stream collectors do not use the map and return plain sets of
 * ids.
 */
#include "app/pdf_clean/pdf_places.hpp"

#include <set>
#include <vector>

namespace quillet::pdf {
namespace {

bool is_page_node(QPDFObjectHandle object) {
  if (!object.isDictionary()) return false;
  QPDFObjectHandle type = object.getKey("/Type");
  return type.isName() && (type.getName() == "/Page" || type.getName() == "/Pages");
}

// Marks `object` and everything it reaches with `place`; a place once given
// stays. Links back up the tree or to pages are not followed.
class Marker {
 public:
  Marker(std::map<ObjectId, std::string>& places) : places_(places) {}

  void mark(QPDFObjectHandle object, const std::string& place) {
    if (object.isIndirect()) {
      // The insert both ends reference loops and keeps the first label. Direct objects skip it:
      // they have no id to record, and a loop has to pass through an indirect object, where it is
      // caught.
      if (is_page_node(object) || !seen_.insert(object_id(object)).second) return;
      places_.emplace(object_id(object), place);
    }
    if (object.isStream()) {
      // The dictionary has no id of its own; walking it labels what the stream refers to, such as
      // the resources of an appearance.
      mark(object.getDict(), place);
    } else if (object.isArray()) {
      for (QPDFObjectHandle item : object.getArrayAsVector()) mark(item, place);
    } else if (object.isDictionary()) {
      for (const std::string& key : object.getKeys()) {
        if (key == "/Parent" || key == "/P" || key == "/Dest" || key == "/D" || key == "/Pg") {
          continue;
        }
        mark(object.getKey(key), place);
      }
    }
  }

 private:
  std::map<ObjectId, std::string>& places_;
  std::set<ObjectId> seen_;
};

bool is_name(QPDFObjectHandle object, const char* name) {
  return object.isName() && object.getName() == name;
}

// The outline items in order, without entering a loop.
void outline_items(QPDFObjectHandle first, std::vector<QPDFObjectHandle>& out,
                   std::set<ObjectId>& seen) {
  // Siblings are taken by the loop and children by recursion, each item before its children: A
  // with child A1 and sibling B gives A, A1, B. `seen` is shared by all levels, so a link back to
  // an item on any level ends that chain.
  for (QPDFObjectHandle item = first; item.isDictionary(); item = item.getKey("/Next")) {
    if (item.isIndirect() && !seen.insert(object_id(item)).second) return;
    out.push_back(item);
    outline_items(item.getKey("/First"), out, seen);
  }
}

}  // namespace

std::map<ObjectId, std::string> place_objects(QPDF& doc) {
  std::map<ObjectId, std::string> places;
  Marker marker(places);
  QPDFObjectHandle root = doc.getRoot();

  // Embedded files first: an attachment annotation's file is an attachment.
  QPDFObjectHandle names = root.getKey("/Names");
  if (names.isDictionary()) marker.mark(names.getKey("/EmbeddedFiles"), PLACE_ATTACHMENTS);
  for (QPDFObjectHandle page : doc.getAllPages()) {
    QPDFObjectHandle annots = page.getKey("/Annots");
    if (!annots.isArray()) continue;
    for (QPDFObjectHandle annot : annots.getArrayAsVector()) {
      if (annot.isDictionary() && annot.hasKey("/FS")) {
        // Only the file specification is marked here. The annotation itself gets its label in the
        // later pass, which then finds an indirect specification already seen and leaves it an
        // attachment.
        marker.mark(annot.getKey("/FS"), PLACE_ATTACHMENTS);
      }
    }
  }
  // Fields before annotations: a widget is its field's.
  QPDFObjectHandle acroform = root.getKey("/AcroForm");
  if (acroform.isDictionary()) {
    marker.mark(acroform.getKey("/Fields"), PLACE_FORM_FIELDS);
    marker.mark(acroform.getKey("/XFA"), PLACE_FORM_FIELDS);
  }
  for (QPDFObjectHandle page : doc.getAllPages()) {
    QPDFObjectHandle annots = page.getKey("/Annots");
    if (!annots.isArray()) continue;
    for (QPDFObjectHandle annot : annots.getArrayAsVector()) {
      const bool widget = annot.isDictionary() && is_name(annot.getKey("/Subtype"), "/Widget");
      // Widgets already reached through /Fields return at once; this labels those the form does
      // not list.
      marker.mark(annot, widget ? PLACE_FORM_FIELDS : PLACE_ANNOTATIONS);
    }
  }
  QPDFObjectHandle trailer = doc.getTrailer();
  if (trailer.isDictionary()) marker.mark(trailer.getKey("/Info"), PLACE_PROPERTIES);
  marker.mark(root.getKey("/Metadata"), PLACE_METADATA);
  QPDFObjectHandle outlines = root.getKey("/Outlines");
  if (outlines.isDictionary()) {
    std::vector<QPDFObjectHandle> items;
    std::set<ObjectId> seen;
    outline_items(outlines.getKey("/First"), items, seen);
    // Marking an item also follows its /Next and /First, so later items have often been seen
    // already and return at once.
    for (QPDFObjectHandle item : items) marker.mark(item, PLACE_OUTLINES);
  }
  return places;
}

std::set<ObjectId> xfa_streams(QPDF& doc) {
  std::set<ObjectId> streams;
  QPDFObjectHandle acroform = doc.getRoot().getKey("/AcroForm");
  if (!acroform.isDictionary()) return streams;
  QPDFObjectHandle xfa = acroform.getKey("/XFA");
  // A lone stream is wrapped so that both shapes share the loop. A missing /XFA becomes one null
  // item, which the stream test drops, as it does the names in an array.
  std::vector<QPDFObjectHandle> items = xfa.isArray() ? xfa.getArrayAsVector() : std::vector<QPDFObjectHandle>{xfa};
  for (QPDFObjectHandle& item : items) {
    if (item.isStream() && item.isIndirect()) streams.insert(object_id(item));
  }
  return streams;
}

namespace {

// The script streams of `object` and the direct objects inside it (an
// action is often a direct dictionary of a catalog, a field or a name tree).
void collect_scripts(QPDFObjectHandle object, std::set<ObjectId>& streams, int depth) {
  constexpr int MAX_DEPTH = 64;
  // Bounds the recursion on deeply nested direct objects; anything below level 64 is not searched.
  if (depth > MAX_DEPTH) return;
  if (object.isArray()) {
    for (QPDFObjectHandle item : object.getArrayAsVector()) {
      // Indirect items are left out because `script_streams` visits every object on its own;
      // following them here would repeat work and could loop.
      if (!item.isIndirect()) collect_scripts(item, streams, depth + 1);
    }
    return;
  }
  if (!object.isDictionary()) return;
  for (const std::string& key : object.getKeys()) {
    QPDFObjectHandle value = object.getKey(key);
    // Tested before the descent below, which skips indirect values and so would never look at the
    // stream. The key alone decides, whatever the type of the dictionary around it.
    if (key == "/JS" && value.isStream() && value.isIndirect()) streams.insert(object_id(value));
    if (!value.isIndirect()) collect_scripts(value, streams, depth + 1);
  }
}

}  // namespace

std::set<ObjectId> script_streams(QPDF& doc) {
  std::set<ObjectId> streams;
  for (QPDFObjectHandle object : doc.getAllObjects()) {
    collect_scripts(object.isStream() ? object.getDict() : object, streams, 0);
  }
  // The trailer is not a numbered object, so the loop above does not cover it.
  collect_scripts(doc.getTrailer(), streams, 0);
  return streams;
}

// The result refers into `places` or to the constant, so it must not outlive the map.
const std::string& place_of(const std::map<ObjectId, std::string>& places, ObjectId id) {
  const auto found = places.find(id);
  return found == places.end() ? PLACE_BODY : found->second;
}

}  // namespace quillet::pdf
