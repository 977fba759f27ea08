#include "app/document_clean/document_text_rewrite.hpp"

#include <vector>

#include "app/package/xml_splice.hpp"
#include "app/package/xml_reader.hpp"

namespace quillet {
namespace {

// Where an element sits on the path to cleanable text; Other is off it, and
// so is everything below an Other.
enum class Place { Root, Document, Body, Paragraph, Hyperlink, Run, Text, Table, Row, Cell, Other };

constexpr std::string_view WORD_NAMESPACES[] = {
    "http://schemas.openxmlformats.org/wordprocessingml/2006/main",
    "http://purl.oclc.org/ooxml/wordprocessingml/main",  // the strict form
};

Place place_of(Place parent, std::string_view name) {
  const auto separator = name.find(XML_NAMESPACE_SEPARATOR);
  if (separator == std::string_view::npos) return Place::Other;
  const std::string_view uri = name.substr(0, separator);
  const std::string_view local = name.substr(separator + 1);
  bool word = false;
  for (const auto known : WORD_NAMESPACES) word = word || uri == known;
  if (!word) return Place::Other;

  switch (parent) {
    case Place::Root:
      if (local == "document") return Place::Document;
      break;
    case Place::Document:
      if (local == "body") return Place::Body;
      break;
    case Place::Body:
    case Place::Cell:
      if (local == "p") return Place::Paragraph;
      if (local == "tbl") return Place::Table;
      break;
    case Place::Paragraph:
    case Place::Hyperlink:
      if (local == "r") return Place::Run;
      if (local == "hyperlink") return Place::Hyperlink;
      break;
    case Place::Run:
      if (local == "t") return Place::Text;
      break;
    case Place::Table:
      if (local == "tr") return Place::Row;
      break;
    case Place::Row:
      if (local == "tc") return Place::Cell;
      break;
    case Place::Text:
    case Place::Other:
      break;
  }
  return Place::Other;
}

constexpr std::string_view XML_SPACE = "http://www.w3.org/XML/1998/namespace space";

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool has_edge_space(std::string_view text) {
  return !text.empty() && (is_space(text.front()) || is_space(text.back()));
}

class DocumentTextRewriter : public XmlHandler {
 public:
  DocumentTextRewriter(std::string_view xml, TextCleaner& cleaner) : splice_(xml), cleaner_(cleaner) {}

  void start_element(std::string_view name, const XmlAttributes& attributes, std::string_view raw) override {
    const Place parent = places_.empty() ? Place::Root : places_.back();
    // Markup inside a text element would be lost if its content were replaced.
    if (parent == Place::Text) text_has_markup_ = true;
    const Place place = place_of(parent, name);
    places_.push_back(place);
    if (place == Place::Text) {
      text_.clear();
      text_begin_ = splice_.end_of(raw);
      text_has_markup_ = false;
      keeps_spaces_ = attributes.find(XML_SPACE).has_value();
    }
  }
  void end_element(std::string_view, std::string_view raw) override {
    const Place place = places_.back();
    places_.pop_back();
    // An empty-element tag has no end tag of its own, and no text.
    if (place != Place::Text || raw.empty() || text_has_markup_) return;
    const core::CleanResult cleaned = cleaner_.clean(text_);
    if (cleaned.findings.empty()) return;
    // Removing a value can leave a space at an edge, which would otherwise be dropped.
    if (!keeps_spaces_ && has_edge_space(cleaned.sanitized)) {
      splice_.replace(text_begin_ - 1, text_begin_ - 1, " xml:space=\"preserve\"");
    }
    std::string escaped;
    append_escaped_text(escaped, cleaned.sanitized);
    splice_.replace(text_begin_, splice_.begin_of(raw), escaped);
  }
  void text(std::string_view text, std::string_view) override {
    if (!places_.empty() && places_.back() == Place::Text) text_.append(text);
  }

  void markup(std::string_view) override {
    if (!places_.empty() && places_.back() == Place::Text) text_has_markup_ = true;
  }

  std::string finish() && { return std::move(splice_).finish(); }

 private:
  XmlSplice splice_;
  TextCleaner& cleaner_;
  std::vector<Place> places_;
  std::string text_;  // decoded content of the open text element
  std::size_t text_begin_ = 0;
  bool text_has_markup_ = false;
  bool keeps_spaces_ = false;  // the text element says how its white space is kept
};

}  // namespace

core::Result<std::string> rewrite_document_text(std::string_view xml, TextCleaner& cleaner) {
  DocumentTextRewriter rewriter(xml, cleaner);
  auto read = read_xml(xml, rewriter, XmlOptions{.namespaces = true, .refuse_doctype = true});
  if (!read.ok()) return core::make_error(read.error());
  return std::move(rewriter).finish();
}

}  // namespace quillet
