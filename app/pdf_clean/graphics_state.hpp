// The state that q saves and Q restores while walking a content stream.
// Unlike the PDF model it carries the text matrices too, so a q/Q pair
// inside a text object restores the text position.
#pragma once

#include <optional>
#include <string>

#include "app/pdf_clean/mat.hpp"

namespace quillet::pdf {

struct GraphicsState {
  std::optional<std::string> font;  // resource name, such as "/F1" in qpdf's spelling
  Mat tm;                           // text matrix
  Mat tlm;                          // text line matrix
  double font_size = 1.0;
  double char_spacing = 0;
  double word_spacing = 0;
  double horiz_scale = 1.0;  // the Tz operand / 100
  double leading = 0;
  double rise = 0;
  Mat ctm;
};

}  // namespace quillet::pdf
