// The end of every walk: blank the matched string bytes, append one black
// box per match in the stream's final user space, and encode.
#include <algorithm>
#include <cmath>

#include "app/pdf_clean/stream_walk.hpp"

namespace quillet::pdf {
namespace {

// The string a target names, or a null handle when it is not there.
QPDFObjectHandle target_string(Operation& op, const StripTarget& target) {
  if (!target.element_index) {
    const std::size_t operand = op.name == "\"" ? 2 : 0;
    if ((op.name == "Tj" || op.name == "'" || op.name == "\"") && operand < op.operands.size() &&
        op.operands[operand].isString()) {
      return op.operands[operand];
    }
    return QPDFObjectHandle::newNull();
  }
  if (op.operands.empty() || !op.operands[0].isArray()) return QPDFObjectHandle::newNull();
  QPDFObjectHandle array = op.operands[0];
  const std::size_t i = *target.element_index;
  if (i >= static_cast<std::size_t>(array.getArrayNItems())) return QPDFObjectHandle::newNull();
  QPDFObjectHandle element = array.getArrayItem(static_cast<int>(i));
  return element.isString() ? element : QPDFObjectHandle::newNull();
}

void put_target_string(Operation& op, const StripTarget& target, const std::string& bytes) {
  QPDFObjectHandle string = QPDFObjectHandle::newString(bytes);
  if (!target.element_index) {
    op.operands[op.name == "\"" ? 2 : 0] = string;
  } else {
    op.operands[0].setArrayItem(static_cast<int>(*target.element_index), string);
  }
}

void blank(std::string& bytes, std::size_t start, std::size_t end, bool utf16) {
  end = std::min(end, bytes.size());
  for (std::size_t i = start; i < end; ++i) {
    // UTF-16 ranges start on a unit, so every other byte is the high one.
    bytes[i] = utf16 && (i - start) % 2 == 0 ? '\0' : ' ';
  }
}

QPDFObjectHandle real(double value) {
  return QPDFObjectHandle::newReal(static_cast<double>(static_cast<float>(value)));
}

// Box coordinates are kept within what every reader parses: a whole-number
// real is written without a decimal point, so one past 2^63 would read back
// as an integer too large to hold. A text matrix can place glyphs that far
// out, and a near-singular final ctm can map a box there; such a box is off
// any page either way.
constexpr double MAX_COORDINATE = 1e9;

QPDFObjectHandle coordinate(double value) {
  return real(std::clamp(value, -MAX_COORDINATE, MAX_COORDINATE));
}

}  // namespace

core::Result<std::string> Walker::rewrite(StreamWalk& walk) {
  for (const StripTarget& target : walk.strip_targets) {
    modified_ = true;
    Operation& op = walk.ops[target.op_index];
    QPDFObjectHandle string = target_string(op, target);
    if (!string.isString()) continue;
    std::string bytes = string.getStringValue();
    if (target.byte_start >= std::min(target.byte_end, bytes.size())) continue;
    blank(bytes, target.byte_start, target.byte_end, false);
    put_target_string(op, target, bytes);
  }

  for (const PropertyStrip& strip : walk.property_strips) {
    modified_ = true;
    Operation& op = walk.ops[strip.op_index];
    if (op.operands.size() != 2) continue;
    QPDFObjectHandle& operand = op.operands[1];
    if (!operand.isDictionary()) {
      // A named property list is shared through the resources; this use of
      // it gets its own blanked copy written inline.
      QPDFObjectHandle named =
          resolved_key(resolved_key(walk.resources, "/Properties"), operand.getName());
      if (!named.isDictionary()) continue;
      operand = named.shallowCopy();
      operand.makeDirect();
    }
    QPDFObjectHandle value = operand.getKey(strip.key);
    if (!value.isString()) continue;
    std::string bytes = value.getStringValue();
    blank(bytes, strip.byte_start, strip.byte_end, strip.utf16);
    operand.replaceKey(strip.key, QPDFObjectHandle::newString(bytes));
  }

  const Mat inverse = walk.state.ctm.inverse_or_identity();
  for (const Quad& rectangle : walk.rectangles) {
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const Point& corner : rectangle) {
      const Point p = inverse.apply_point(corner);
      x0 = std::min(x0, p.x);
      y0 = std::min(y0, p.y);
      x1 = std::max(x1, p.x);
      y1 = std::max(y1, p.y);
    }
    // Glyphs placed at an infinite position leave nothing to draw; their text
    // is blanked all the same.
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1))
      continue;
    walk.ops.push_back(Operation{"q", {}});
    walk.ops.push_back(Operation{"rg", {real(0), real(0), real(0)}});
    walk.ops.push_back(Operation{
        "re", {coordinate(x0), coordinate(y0), coordinate(x1 - x0), coordinate(y1 - y0)}});
    walk.ops.push_back(Operation{"f", {}});
    walk.ops.push_back(Operation{"Q", {}});
    modified_ = true;
  }
  return encode_content(walk.ops);
}

}  // namespace quillet::pdf
