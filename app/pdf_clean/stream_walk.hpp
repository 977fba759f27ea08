// The state of one Walker::process call: one content stream's operations,
// graphics state and what its walk found. Not shared with nested forms.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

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
  std::size_t opened = 0;  // order of opening in the stream
};

struct Walker::StreamWalk {
  StreamWalk(std::vector<Operation> operations, QPDFObjectHandle stream_resources, std::uint32_t form_depth,
             std::set<ObjectId>& forms_seen, std::vector<ContentEdit>& edits_out)
      : ops(std::move(operations)),
        resources(stream_resources),
        depth(form_depth),
        visited_forms(forms_seen),
        edits(edits_out) {}

  std::vector<Operation> ops;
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
  std::vector<TextRun> runs;        // every string shown, in order
  std::size_t glyph_count = 0;
  std::size_t frames_opened = 0;
  std::vector<PropertyStrip> property_strips;
  // Set when a form below this stream fails; the walk stops there.
  std::optional<core::Error> failure;
};

}  // namespace quillet::pdf
