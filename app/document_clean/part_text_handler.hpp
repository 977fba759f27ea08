// The common walk of the part rewriters: an XML handler that keeps the
// element path and captures the character data of chosen elements and the
// values of chosen attributes as TextPieces.
//
// A subclass decides in on_start/on_end what is user text; capture_text()
// marks the element just started, whose content becomes a piece when its end
// tag comes with nothing but character data and references inside.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "app/document_clean/text_pieces.hpp"
#include "app/package/xml_reader.hpp"
#include "quillet/core/result.hpp"

namespace quillet {

class PartTextHandler : public XmlHandler {
 public:
  explicit PartTextHandler(std::string_view xml) : xml_(xml) {}

  void start_element(std::string_view name, const XmlAttributes& attributes, std::string_view raw) final;
  void end_element(std::string_view name, std::string_view raw) final;
  void text(std::string_view text, std::string_view raw) final;
  void markup(std::string_view raw) final;

  TextPieces& pieces() { return pieces_; }

 protected:
  struct Element {
    std::string_view uri;    // empty without namespace processing
    std::string_view local;
  };

  // `raw` is the whole start tag; path() already ends with this element.
  virtual void on_start(const Element& element, const XmlAttributes& attributes, std::string_view raw) = 0;
  // Called before the element leaves path().
  virtual void on_end(const Element& /*element*/, std::string_view /*raw*/) {}
  // A captured element's piece, before it joins its stream: the place to
  // change its text before scanning (set `changed` then). False keeps it out.
  virtual bool on_piece(const Element& /*element*/, TextPiece& /*piece*/) { return true; }

  // The open elements, outermost first.
  const std::vector<Element>& path() const { return path_; }
  // Whether an open element (the current one included) has this local name.
  bool inside(std::string_view local) const;

  // Captures the content of the element just started into `stream`
  // (TextPieces::ALONE: scanned on its own). With `keeps_spaces`, the
  // element gets xml:space="preserve" when cleaning leaves a space at an edge.
  void capture_text(std::size_t stream, std::string place, std::string_view raw_start, bool keeps_spaces = false);
  // The value of attribute `local` of the start tag `raw` as a piece.
  void capture_attribute(std::string_view raw, const XmlAttributes& attributes, std::string_view local,
                         std::string place, std::size_t stream = TextPieces::ALONE);

  // Writes `text` as the value of attribute `local` of the start tag `raw`,
  // when the tag has one (a rename, not a piece to scan).
  void replace_attribute(std::string_view raw, std::string_view local, std::string_view text);

  std::size_t offset_of(std::string_view raw) const { return static_cast<std::size_t>(raw.data() - xml_.data()); }

 private:
  std::string_view xml_;
  std::deque<std::string> names_;  // owns what path_ views; a deque keeps them in place
  std::vector<Element> path_;
  TextPieces pieces_;

  struct Capture {
    std::size_t depth = 0;  // path size of the captured element; 0 when none
    std::size_t stream = 0;
    std::string place;
    std::size_t content_begin = 0;
    std::size_t keep_spaces_at = std::string::npos;
    std::string text;
    bool has_markup = false;
  } capture_;
};

// Runs `handler` over `xml` (namespaces processed, document types refused)
// and answers the part with its pieces cleaned.
core::Result<std::string> rewrite_part(std::string_view xml, PartTextHandler& handler, TextCleaner& cleaner,
                                       bool namespaces = true);

}  // namespace quillet
