// The state of one Walker::process call: one content stream's operations,
// graphics state and what its walk found. Not shared with nested forms.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/pdf_clean/walker.hpp"

namespace quillet::pdf {

// An open BMC/BDC sequence. A BDC whose property list carries a text string
// (ActualText and the like) records its operation, and the frame collects
// the values matched in the text shown inside it.
struct MarkedFrame {
  std::optional<std::size_t> op_index;
  QPDFObjectHandle properties;
  std::vector<std::string> shown_values;
};

struct Walker::StreamWalk {
  StreamWalk(std::vector<Operation> operations, QPDFObjectHandle resources, std::uint32_t depth,
             std::set<ObjectId>& visited_forms, std::vector<ContentEdit>& edits)
      : ops(std::move(operations)),
        resources(resources),
        depth(depth),
        visited_forms(visited_forms),
        edits(edits) {}

  std::vector<Operation> ops;
  QPDFObjectHandle resources;
  std::uint32_t depth;
  std::set<ObjectId>& visited_forms;
  std::vector<ContentEdit>& edits;

  GraphicsState state;
  std::vector<GraphicsState> stack;
  std::vector<Quad> rectangles;
  std::vector<StripTarget> strip_targets;
  std::vector<MarkedFrame> marked;
  std::vector<PropertyStrip> property_strips;
  // Set when a form below this stream fails; the walk stops there.
  std::optional<core::Error> failure;
};

}  // namespace quillet::pdf
