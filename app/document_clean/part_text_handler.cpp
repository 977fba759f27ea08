/*
 * Walks a part's XML once, gathers text as byte ranges of the original, and splices the changes in
 * only after the whole part has been read. A start tag joins the path before the subclass's
 * on_start runs; an end tag settles the open capture before on_end runs and the path shrinks. One
 * capture is open at a time. Offsets are pointer differences, so the handler must be built on the
 * same buffer that is parsed.
 */
#include "app/document_clean/part_text_handler.hpp"

#include "app/package/tag_attributes.hpp"
#include "app/package/xml_splice.hpp"

namespace quillet {

void PartTextHandler::start_element(std::string_view name, const XmlAttributes& attributes, std::string_view raw) {
  // A child element disqualifies the open capture. This has to come before on_start, which may
  // begin a capture of its own.
  if (capture_.depth != 0) capture_.has_markup = true;
  names_.emplace_back(name);
  const std::string_view view = names_.back();
  const auto at = view.find(XML_NAMESPACE_SEPARATOR);
  path_.push_back(at == std::string_view::npos ? Element{{}, xml_local_name(view)}
                                               : Element{view.substr(0, at), view.substr(at + 1)});
  on_start(path_.back(), attributes, raw);
}

void PartTextHandler::end_element(std::string_view, std::string_view raw) {
  // Only the end tag at the captured depth closes the capture; a child's end tag arrives while the
  // path is longer.
  if (capture_.depth == path_.size()) {
    // An empty-element tag has no end tag of its own, and no content.
    if (!raw.empty() && !capture_.has_markup) {
      TextPiece piece;
      piece.begin = capture_.content_begin;
      piece.end = offset_of(raw);
      piece.text = std::move(capture_.text);
      piece.place = std::move(capture_.place);
      piece.keep_spaces_at = capture_.keep_spaces_at;
      // On false nothing is queued here: the subclass may already have moved the piece away or
      // written its own replacement.
      if (!on_piece(path_.back(), piece)) {
      } else if (capture_.stream == TextPieces::ALONE) {
        pieces_.add_alone(std::move(piece));
      } else {
        pieces_.add(capture_.stream, std::move(piece));
      }
    }
    capture_ = Capture{};
  }
  on_end(path_.back(), raw);
  path_.pop_back();
  names_.pop_back();
}

void PartTextHandler::text(std::string_view text, std::string_view) {
  if (capture_.depth != 0 && capture_.depth == path_.size()) capture_.text.append(text);
}

void PartTextHandler::markup(std::string_view) {
  if (capture_.depth != 0) capture_.has_markup = true;
}

bool PartTextHandler::inside(std::string_view local) const {
  for (const Element& element : path_) {
    if (element.local == local) return true;
  }
  return false;
}

void PartTextHandler::capture_text(std::size_t stream, std::string place, std::string_view raw_start,
                                   bool keeps_spaces) {
  capture_ = Capture{};
  capture_.depth = path_.size();
  capture_.stream = stream;
  capture_.place = std::move(place);
  // A three-byte start tag at offset 10 gives a content start of 13 and a keep_spaces_at of 12,
  // the closing bracket, where an attribute can still be inserted. An empty-element tag has a
  // slash before that bracket and gets no such position.
  capture_.content_begin = offset_of(raw_start) + raw_start.size();
  if (keeps_spaces && raw_start.size() >= 2) {
    const bool empty_tag = raw_start[raw_start.size() - 2] == '/';
    if (!empty_tag) capture_.keep_spaces_at = offset_of(raw_start) + raw_start.size() - 1;
  }
}

void PartTextHandler::capture_attribute(std::string_view raw, const XmlAttributes& attributes, std::string_view local,
                                        std::string place, std::size_t stream) {
  // The parsed value supplies the text to scan and the raw tag supplies the byte range, so the
  // attribute must be found in both. A missing or empty value yields no piece.
  const auto value = attributes.find_local(local);
  if (!value || value->empty()) return;
  const auto located = raw_attributes(raw);
  const RawAttribute* attribute = find_raw_attribute(located, local);
  if (attribute == nullptr) return;
  TextPiece piece;
  piece.begin = offset_of(raw) + attribute->value_begin;
  piece.end = offset_of(raw) + attribute->value_end;
  piece.text = std::string(*value);
  piece.place = std::move(place);
  piece.kind = PieceKind::AttributeValue;
  if (stream == TextPieces::ALONE) {
    pieces_.add_alone(std::move(piece));
  } else {
    pieces_.add(stream, std::move(piece));
  }
}

void PartTextHandler::replace_attribute(std::string_view raw, std::string_view local, std::string_view text) {
  const auto located = raw_attributes(raw);
  const RawAttribute* attribute = find_raw_attribute(located, local);
  if (attribute == nullptr) return;
  std::string escaped;
  append_escaped_text(escaped, text);
  pieces_.replace_bytes(offset_of(raw) + attribute->value_begin, offset_of(raw) + attribute->value_end,
                        std::move(escaped));
}

core::Result<std::string> rewrite_part(std::string_view xml, PartTextHandler& handler, TextCleaner& cleaner,
                                       bool namespaces) {
  auto read = read_xml(xml, handler, XmlOptions{.namespaces = namespaces, .refuse_doctype = true});
  if (!read.ok()) return core::make_error(read.error());
  return handler.pieces().apply(xml, cleaner);
}

}  // namespace quillet
