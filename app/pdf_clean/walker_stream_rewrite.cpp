// The end of every walk: blank the matched string bytes, append one black
// box per match in the stream's final user space, and encode: the whole
// stream, or, for a stream qpdf could read only by guessing, only the edited
// operations spliced into the stream's own bytes.
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>

#include "app/pdf_clean/stream_walk.hpp"

namespace quillet::pdf {
namespace {

using Drops = std::vector<StripTarget>;  // of one string, sorted, distinct

// The string pieces left when `drops` leave it, each gap replaced by the TJ
// number that moves as far as the dropped glyphs did.
void split_string(const std::string& bytes, const Drops& drops, QPDFObjectHandle& out) {
  std::size_t kept = 0;
  double pending = 0;
  bool gap = false;
  for (const StripTarget& drop : drops) {
    const std::size_t start = std::min(drop.byte_start, bytes.size());
    if (start < kept) continue;  // overlapping code, already dropped
    if (start > kept) {
      if (gap) out.appendItem(QPDFObjectHandle::newReal(pending, 3, true));
      out.appendItem(QPDFObjectHandle::newString(bytes.substr(kept, start - kept)));
      pending = 0;
      gap = false;
    }
    pending += drop.kerning;
    gap = true;
    kept = std::min(drop.byte_end, bytes.size());
  }
  if (gap) out.appendItem(QPDFObjectHandle::newReal(pending, 3, true));
  if (kept < bytes.size()) out.appendItem(QPDFObjectHandle::newString(bytes.substr(kept)));
}

// The operations that replace `op`, whose matched codes are dropped: a TJ
// array of what is left, after the line move and spacing that ' and " make.
std::vector<Operation> drop_codes(const Operation& op,
                                  const std::map<std::optional<std::uint32_t>, Drops>& drops) {
  std::vector<Operation> out;
  QPDFObjectHandle array = QPDFObjectHandle::newArray();
  if (op.name == "TJ") {
    QPDFObjectHandle source = op.operands[0];
    const int n = source.getArrayNItems();
    for (int i = 0; i < n; ++i) {
      QPDFObjectHandle item = source.getArrayItem(i);
      const auto found = drops.find(static_cast<std::uint32_t>(i));
      if (found == drops.end() || !item.isString()) {
        array.appendItem(item);
      } else {
        split_string(item.getStringValue(), found->second, array);
      }
    }
    out.push_back(Operation{"TJ", {array}});
    return out;
  }
  const auto found = drops.find(std::nullopt);
  const std::size_t operand = op.name == "\"" ? 2 : 0;
  QPDFObjectHandle string =
      operand < op.operands.size() ? op.operands[operand] : QPDFObjectHandle::newNull();
  if (found == drops.end() || !string.isString()) {
    out.push_back(op);
    return out;
  }
  if (op.name == "\"") {
    out.push_back(Operation{"Tw", {op.operands[0]}});
    out.push_back(Operation{"Tc", {op.operands[1]}});
  }
  if (op.name != "Tj") out.push_back(Operation{"T*", {}});
  split_string(string.getStringValue(), found->second, array);
  out.push_back(Operation{"TJ", {array}});
  return out;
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

namespace {

// The operations the walk changes, read again from their encodings in one
// parse (each on its own would cost a scratch document).
core::Result<std::map<std::size_t, Operation>> operations_at(const std::vector<EditableOperation>& editable,
                                                             std::string_view encoded,
                                                             const std::optional<core::Error>& encode_failure,
                                                             const std::set<std::size_t>& indices) {
  std::string wanted;
  for (const std::size_t index : indices) {
    const auto found = std::lower_bound(editable.begin(), editable.end(), index,
                                        [](const EditableOperation& op, std::size_t i) { return op.index < i; });
    if (found == editable.end() || found->index != index) {
      return core::make_error("operation " + std::to_string(index) + " was not kept");
    }
    if (!found->encoded) return *encode_failure;
    wanted.append(encoded.substr(found->encoded_start, found->encoded_end - found->encoded_start));
  }
  std::map<std::size_t, Operation> operations;
  if (indices.empty()) return operations;
  auto parsed = parse_content(wanted);
  if (!parsed) return core::make_error(parsed.error());
  if (parsed->operations.size() != indices.size()) return core::make_error("the operations to change read back changed");
  auto op = parsed->operations.begin();
  for (const std::size_t index : indices) operations.emplace(index, std::move(*op++));
  return operations;
}

}  // namespace

core::Result<Walker::StreamEdits> Walker::stream_edits(StreamWalk& walk) {
  StreamEdits edits;
  // Matched codes are dropped rather than overwritten: no byte is shown by
  // every font as nothing, and a TJ number in their place keeps the glyphs
  // after them where they were.
  std::map<std::size_t, std::map<std::optional<std::uint32_t>, Drops>> drops;
  for (const StripTarget& target : walk.strip_targets) {
    modified_ = true;
    drops[target.op_index][target.element_index].push_back(target);
  }
  std::set<std::size_t> changed;
  for (const auto& [index, strings] : drops) changed.insert(index);
  for (const PropertyStrip& strip : walk.property_strips) changed.insert(strip.op_index);
  auto operations = operations_at(walk.editable, walk.encoded, walk.encode_failure, changed);
  if (!operations) return core::make_error(operations.error());
  for (auto& [index, strings] : drops) {
    for (auto& [element, list] : strings) {
      std::sort(list.begin(), list.end(), [](const StripTarget& a, const StripTarget& b) {
        return a.byte_start < b.byte_start;
      });
      list.erase(std::unique(list.begin(), list.end(),
                             [](const StripTarget& a, const StripTarget& b) {
                               return a.byte_start == b.byte_start;
                             }),
                 list.end());
    }
    edits.replaced[index] = drop_codes(operations->at(index), strings);
  }
  // One BDC can have several of its strings blanked: each blanking edits the
  // same operation.
  for (const PropertyStrip& strip : walk.property_strips) {
    modified_ = true;
    Operation& op = operations->at(strip.op_index);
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
    edits.replaced[strip.op_index] = {op};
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
    edits.appended.push_back(Operation{"q", {}});
    edits.appended.push_back(Operation{"rg", {real(0), real(0), real(0)}});
    edits.appended.push_back(Operation{
        "re", {coordinate(x0), coordinate(y0), coordinate(x1 - x0), coordinate(y1 - y0)}});
    edits.appended.push_back(Operation{"f", {}});
    edits.appended.push_back(Operation{"Q", {}});
    modified_ = true;
  }
  return edits;
}

core::Result<std::string> Walker::rewrite(StreamWalk& walk) {
  if (walk.encode_failure) return *walk.encode_failure;
  auto edits = stream_edits(walk);
  if (!edits) return core::make_error(edits.error());
  if (edits->replaced.empty() && edits->appended.empty()) return std::move(walk.encoded);
  std::string out;
  out.reserve(walk.encoded.size() + 256);
  std::size_t copied = 0;
  for (auto& [index, replacement] : edits->replaced) {
    const EditableOperation& op = *std::lower_bound(
        walk.editable.begin(), walk.editable.end(), index,
        [](const EditableOperation& known, std::size_t i) { return known.index < i; });
    out.append(walk.encoded, copied, op.encoded_start - copied);
    if (auto encoded = encode_content(replacement); encoded.ok()) {
      out += *encoded;
    } else {
      return core::make_error(encoded.error());
    }
    copied = op.encoded_end;
  }
  out.append(walk.encoded, copied, std::string::npos);
  auto boxes = encode_content(edits->appended);
  if (!boxes) return core::make_error(boxes.error());
  out += *boxes;
  return out;
}

core::Result<std::string> Walker::splice(StreamWalk& walk, std::string_view content, const ParseWarnings& warnings) {
  auto edits = stream_edits(walk);
  if (!edits) return core::make_error(edits.error());
  std::string out;
  out.reserve(content.size() + 256);
  std::size_t copied = 0;
  for (auto& [index, replacement] : edits->replaced) {
    const EditableOperation& op = *std::lower_bound(
        walk.editable.begin(), walk.editable.end(), index,
        [](const EditableOperation& known, std::size_t i) { return known.index < i; });
    // An operation qpdf had to guess at is not written back from the guess;
    // stray tokens before the operands it uses are left out anyway.
    for (std::size_t offset : warnings.offsets) {
      if (offset >= op.guarded_from && offset < op.source_end) return core::make_error(*warnings.first);
    }
    auto encoded = encode_content(replacement);
    if (!encoded) return core::make_error(encoded.error());
    out.append(content, copied, op.source_start - copied);
    out += *encoded;
    copied = op.source_end;
  }
  out.append(content, copied, std::string_view::npos);
  if (!edits->appended.empty()) {
    auto boxes = encode_content(edits->appended);
    if (!boxes) return core::make_error(boxes.error());
    out += '\n';
    out += *boxes;
  }
  return out;
}

}  // namespace quillet::pdf
