// The state of one Walker::process call: one content stream's operations,
// graphics state and what its walk found. Not shared with nested forms.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/pdf_clean/text_layout.hpp"
#include "app/pdf_clean/walker.hpp"

namespace quillet::pdf {

// A BMC/BDC sequence. A BDC whose property list carries a text string
// (ActualText and the like) records its operation, and the glyphs shown
// inside it, by their index in the stream, so that once the stream's text
// is scanned its own strings can be compared with what it showed.
struct MarkedFrame {
  std::optional<std::size_t> op_index;
  QPDFObjectHandle properties;
  std::size_t glyph_begin = 0;
  std::size_t glyph_end = 0;
  std::size_t depth = 0;
  std::vector<std::size_t> children;  // the sequences directly inside, by their place in `closed`
};

// Marked-content sequences nest at most this deep; a stream that nests
// deeper is not read.
inline constexpr std::size_t MAX_MARKED_CONTENT_DEPTH = 256;

// An operation the walk may write again (one that shows text, or a BDC):
// where it stands in the stream's bytes and in the stream encoded anew.
struct EditableOperation {
  std::size_t index = 0;  // among the stream's operations
  std::size_t source_start = 0;
  std::size_t source_end = 0;
  // Where the operands the walk used start; a stray token before them is
  // not written again.
  std::size_t guarded_from = 0;
  std::size_t encoded_start = 0;
  std::size_t encoded_end = 0;
  bool encoded = false;
};

struct Walker::StreamWalk {
  StreamWalk(QPDFObjectHandle stream_resources, std::uint32_t form_depth, std::set<ObjectId>& forms_seen,
             std::vector<ContentEdit>& edits_out)
      : resources(stream_resources), depth(form_depth), visited_forms(forms_seen), edits(edits_out) {}

  QPDFObjectHandle resources;
  std::uint32_t depth;
  std::set<ObjectId>& visited_forms;
  std::vector<ContentEdit>& edits;

  GraphicsState state;
  std::vector<GraphicsState> stack;
  std::vector<Quad> rectangles;
  std::vector<StripTarget> strip_targets;
  std::vector<MarkedFrame> marked;  // open, innermost last
  std::vector<MarkedFrame> closed;  // in the order they closed
  JoinedText joined;                // every string shown, laid out as read
  std::vector<PropertyStrip> property_strips;
  // Set when a form below this stream fails; the walk stops there.
  std::optional<core::Error> failure;

  // The operations are not kept: each is encoded anew as it is read, and
  // only those the walk may change are found again, by their place.
  std::string encoded;
  std::optional<core::Error> encode_failure;  // the first operation that has no encoding
  std::vector<EditableOperation> editable;    // by index
};
}  // namespace quillet::pdf
