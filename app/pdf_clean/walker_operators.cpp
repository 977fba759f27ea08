// The operator table: the few operators that move text or the coordinate
// space, show text, draw forms or open marked content. Every other
// operator is skipped.
#include "app/pdf_clean/stream_walk.hpp"

namespace quillet::pdf {
namespace {

using Operands = std::vector<QPDFObjectHandle>;

// Sets `field` from operand 0 when there is one and it is a number.
void set_from_first(const Operands& operands, double& field, double scale = 1) {
  if (operands.empty()) return;
  // A missing or non-numeric operand leaves the old value in place. Tz passes a scale of 100, so
  // an operand of 50 stores 0.5.
  if (const auto n = number_of(operands[0])) field = *n / scale;
}

// Moves from the start of the current line (tlm), not from tm, which showing text has already
// advanced. The translation comes first in the product, so tx and ty are measured in the line's
// own scaled or rotated space.
void move_line(GraphicsState& s, double tx, double ty) {
  s.tlm = Mat::translation(tx, ty).concat(s.tlm);
  s.tm = s.tlm;
}

void next_line(GraphicsState& s) { move_line(s, 0, -s.leading); }

}  // namespace

void Walker::apply(StreamWalk& walk, std::size_t index, Operation& op) {
  Operands& operands = op.operands;
  GraphicsState& s = walk.state;
  const std::string& name = op.name;

  if (name == "q") {
    walk.stack.push_back(s);
  } else if (name == "Q") {
    // A Q with no saved state is ignored, because taking back() of an empty stack is undefined.
    if (!walk.stack.empty()) {
      s = std::move(walk.stack.back());
      walk.stack.pop_back();
    }
  } else if (name == "cm") {
    // The new matrix goes on the left, so it applies to coordinates before the ctm already in
    // force.
    if (const auto m = mat_from_operands(operands)) s.ctm = m->concat(s.ctm);
  } else if (name == "BT") {
    s.tm = s.tlm = Mat{};
  } else if (name == "Tf") {
    if (operands.size() != 2) return;
    if (operands[0].isName()) s.font = operands[0].getName();
    if (const auto size = number_of(operands[1])) s.font_size = *size;
  } else if (name == "Tc") {
    set_from_first(operands, s.char_spacing);
  } else if (name == "Tw") {
    set_from_first(operands, s.word_spacing);
  } else if (name == "Tz") {
    set_from_first(operands, s.horiz_scale, 100);
  } else if (name == "TL") {
    set_from_first(operands, s.leading);
  } else if (name == "Ts") {
    set_from_first(operands, s.rise);
  } else if (name == "Td" || name == "TD") {
    if (operands.size() != 2) return;
    const double tx = number_of(operands[0]).value_or(0);
    const double ty = number_of(operands[1]).value_or(0);
    // The sign flips because next_line negates it again: "0 -14 TD" stores 14, and a later T*
    // moves by -14.
    if (name == "TD") s.leading = -ty;
    move_line(s, tx, ty);
  } else if (name == "T*") {
    next_line(s);
  } else if (name == "Tm") {
    if (const auto m = mat_from_operands(operands)) s.tm = s.tlm = *m;
  } else if (name == "Tj") {
    if (!operands.empty() && operands[0].isString()) show_and_scan(walk, index, operands[0]);
  } else if (name == "'") {
    // The line move happens even when the operand is no string, so later text keeps its position.
    next_line(s);
    if (!operands.empty() && operands[0].isString()) show_and_scan(walk, index, operands[0]);
  } else if (name == "\"") {
    if (operands.size() != 3) return;
    // Both spacings must be set before the string is shown, since show_text reads them for each
    // glyph's advance.
    set_from_first(operands, s.word_spacing);
    if (const auto tc = number_of(operands[1])) s.char_spacing = *tc;
    next_line(s);
    if (operands[2].isString()) show_and_scan(walk, index, operands[2]);
  } else if (name == "TJ") {
    if (!operands.empty() && operands[0].isArray()) show_array(walk, index, operands[0]);
  } else if (name == "Do") {
    if (!operands.empty() && operands[0].isName()) draw_xobject(walk, operands[0].getName());
  } else if (name == "BMC" || name == "BDC") {
    // BMC opens a frame too, though it has no property list, so that each EMC closes its own
    // sequence.
    begin_marked_content(walk, index, op);
  } else if (name == "EMC") {
    // end_marked_content takes the last frame unchecked, so a stray EMC has to be stopped here.
    if (!walk.marked.empty()) end_marked_content(walk);
  }
}

}  // namespace quillet::pdf
