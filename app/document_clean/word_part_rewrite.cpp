#include "app/document_clean/word_part_rewrite.hpp"

#include "app/document_clean/part_text_handler.hpp"

namespace quillet {
namespace {

constexpr std::string_view WORD_NAMESPACES[] = {
    "http://schemas.openxmlformats.org/wordprocessingml/2006/main",
    "http://purl.oclc.org/ooxml/wordprocessingml/main",  // the strict form
};
constexpr std::string_view DRAWING_NAMESPACES[] = {
    "http://schemas.openxmlformats.org/drawingml/2006/main",
    "http://purl.oclc.org/ooxml/drawingml/main",
};
constexpr std::string_view MATH_NAMESPACES[] = {
    "http://schemas.openxmlformats.org/officeDocument/2006/math",
    "http://purl.oclc.org/ooxml/officeDocument/math",
};
constexpr std::string_view XML_SPACE = "http://www.w3.org/XML/1998/namespace space";

template <std::size_t N>
bool one_of(std::string_view uri, const std::string_view (&known)[N]) {
  for (const auto each : known) {
    if (uri == each) return true;
  }
  return false;
}

// The three texts a reader can see in a part, each scanned on its own.
constexpr std::size_t VISIBLE = 0, DELETED = 1, FIELD = 2, KINDS = 3;

class WordPartHandler final : public PartTextHandler {
 public:
  WordPartHandler(std::string_view xml, std::string_view place, const StyleRenames* renames)
      : PartTextHandler(xml), place_(place), renames_(renames) {}

 private:
  void on_start(const Element& element, const XmlAttributes& attributes, std::string_view raw) override {
    const bool word = one_of(element.uri, WORD_NAMESPACES);
    const bool drawing = one_of(element.uri, DRAWING_NAMESPACES);
    const std::string_view local = element.local;
    const bool keeps_spaces = !attributes.find(XML_SPACE).has_value();
    if (word && local == "txbxContent") ++text_boxes_;
    if (word && parent_is("r")) {
      if (local == "t") return capture_text(stream(VISIBLE), place(), raw, keeps_spaces);
      if (local == "delText") return capture_text(stream(DELETED), "tracked change", raw, keeps_spaces);
      if (local == "instrText") return capture_text(stream(FIELD), "field code", raw, keeps_spaces);
      if (local == "tab") return pieces().add_break(stream(VISIBLE), "\t");
      if (local == "br" || local == "cr") return pieces().add_break(stream(VISIBLE), "\n");
    }
    // Equations' runs read on in their paragraph.
    if (local == "t" && one_of(element.uri, MATH_NAMESPACES) && path().size() >= 2 &&
        path()[path().size() - 2].local == "r") {
      return capture_text(stream(VISIBLE), place(), raw);
    }
    // Shapes drawn with DrawingML keep their own paragraphs (SmartArt, charts' titles).
    if (drawing && local == "t") return capture_text(stream(VISIBLE) + KINDS, place(), raw);
    // Who wrote a comment or made a tracked change: often a sign-in name,
    // an e-mail address.
    if (word) {
      capture_attribute(raw, attributes, "author", "author name");
      capture_attribute(raw, attributes, "initials", "author name");
    }
    // The user a range may be edited by: a sign-in name.
    if (word && local == "permStart") capture_attribute(raw, attributes, "ed", "user name");
    if (word && local == "fldSimple") capture_attribute(raw, attributes, "instr", "field code");
    if (word && local == "hyperlink") capture_attribute(raw, attributes, "tooltip", "link");
    if (word && (local == "alias" || local == "tag") && parent_is("sdtPr")) {
      capture_attribute(raw, attributes, "val", "content control");
    }
    // The entries a drop-down or combo box content control offers.
    if (word && local == "listItem") {
      capture_attribute(raw, attributes, "displayText", "content control");
      capture_attribute(raw, attributes, "value", "content control");
    }
    // Styles: the names the user gave them, and their ids wherever they are used.
    if (word && (local == "name" || local == "aliases") && parent_is("style")) {
      capture_attribute(raw, attributes, "val", "style name");
    }
    if (word && renames_ != nullptr) {
      const std::string_view id_attribute = local == "style" ? "styleId" : names_style(local) ? "val" : "";
      const auto id = id_attribute.empty() ? std::nullopt : attributes.find_local(id_attribute);
      if (const std::string* renamed = id ? renames_->renamed(*id) : nullptr) {
        replace_attribute(raw, id_attribute, *renamed);
      }
    }
    // The labels of numbered lists ("Step %1:") are text of their own.
    if (word && local == "lvlText") capture_attribute(raw, attributes, "val", "list label");
    // Legacy form fields: a text field's default and help texts, and a
    // drop-down's entries (it shows the chosen one, which only its list holds).
    if (word && (local == "helpText" || local == "statusText" || local == "listEntry" ||
                 (local == "default" && parent_is("textInput")))) {
      capture_attribute(raw, attributes, "val", "form field");
    }
    // Alternative text of pictures and shapes, DrawingML and VML alike.
    // The name of a picture is often the file's it was inserted from.
    if (local == "docPr" || local == "cNvPr") {
      capture_attribute(raw, attributes, "descr", "image description");
      capture_attribute(raw, attributes, "title", "image description");
      capture_attribute(raw, attributes, "name", "image description");
    }
    // A table's alternative text.
    if (word && (local == "tblCaption" || local == "tblDescription")) {
      capture_attribute(raw, attributes, "val", "image description");
    }
    if (!word && !drawing && (local == "shape" || local == "rect" || local == "imagedata" || local == "group")) {
      capture_attribute(raw, attributes, "alt", "image description");
      capture_attribute(raw, attributes, "title", "image description");
    }
    // WordArt, and the watermarks drawn with it, keeps its text in an attribute.
    if (!word && !drawing && local == "textpath") capture_attribute(raw, attributes, "string", "shape");
  }

  void on_end(const Element& element, std::string_view) override {
    const bool word = one_of(element.uri, WORD_NAMESPACES);
    const bool drawing = one_of(element.uri, DRAWING_NAMESPACES);
    if ((word || drawing) && element.local == "p") {
      const std::size_t extra = drawing ? KINDS : 0;
      for (std::size_t kind = 0; kind < KINDS; ++kind) pieces().add_break(stream(kind) + extra, "\n");
    }
    if (word && element.local == "txbxContent" && text_boxes_ > 0) --text_boxes_;
  }

  // Whether the element's parent is the word-processing element `local`.
  bool parent_is(std::string_view local) const {
    if (path().size() < 2) return false;
    const Element& parent = path()[path().size() - 2];
    return parent.local == local && one_of(parent.uri, WORD_NAMESPACES);
  }
  // A text box's paragraphs sit inside a run of the paragraph that anchors
  // it: they get streams of their own, so the anchor's text reads on.
  std::size_t stream(std::size_t kind) const { return kind + 2 * KINDS * text_boxes_; }
  std::string place() const { return text_boxes_ > 0 ? "text box" : std::string(place_); }

  std::string_view place_;
  const StyleRenames* renames_;
  std::size_t text_boxes_ = 0;
};

}  // namespace

core::Result<std::string> rewrite_word_part(std::string_view xml, std::string_view place, TextCleaner& cleaner,
                                            const StyleRenames* renames) {
  WordPartHandler handler(xml, place, renames);
  return rewrite_part(xml, handler, cleaner);
}

}  // namespace quillet
