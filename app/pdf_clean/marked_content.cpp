// Marked-content text strings. Text extractors read a sequence's
// ActualText in place of the glyphs it encloses (and Alt and E beside
// them), so a value there leaks as surely as a shown one: it is scanned
// and blanked like shown text.
#include <algorithm>
#include <array>

#include "app/pdf_clean/encoding_tables.hpp"
#include "app/pdf_clean/stream_walk.hpp"
#include "app/text/utf8.hpp"
#include "quillet/core/detect.hpp"

namespace quillet::pdf {
namespace {

const std::array<std::string, 3> TEXT_KEYS = {"/ActualText", "/Alt", "/E"};

struct TextPiece {
  std::size_t text_start;
  std::size_t text_len;
  std::size_t raw_start;
  std::size_t raw_len;
};

struct DecodedText {
  std::string text;
  std::vector<TextPiece> pieces;
  bool utf16 = false;
};

std::size_t utf8_sequence_length(std::string_view bytes, std::size_t i) {
  const auto lead = static_cast<std::uint8_t>(bytes[i]);
  const std::size_t n = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3
                                        : (lead >> 3) == 30 ? 4 : 0;
  if (n == 0 || i + n > bytes.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    if ((static_cast<std::uint8_t>(bytes[i + k]) & 0xC0) != 0x80) return 0;
  }
  return n;
}

// A PDF text string: UTF-16BE or UTF-8 after their byte-order marks,
// PDFDocEncoding otherwise. Each character keeps the bytes it came from.
DecodedText decode_text_string(std::string_view bytes) {
  DecodedText out;
  auto piece = [&](std::size_t raw_start, std::size_t raw_len, std::size_t text_start) {
    out.pieces.push_back({text_start, out.text.size() - text_start, raw_start, raw_len});
  };
  if (bytes.size() >= 2 && bytes[0] == '\xFE' && bytes[1] == '\xFF') {
    out.utf16 = true;
    for (std::size_t i = 2; i + 1 < bytes.size();) {
      std::size_t len = 2;
      const auto high = static_cast<std::uint8_t>(bytes[i]);
      if (high >= 0xD8 && high <= 0xDB && i + 3 < bytes.size()) {
        const auto next = static_cast<std::uint8_t>(bytes[i + 2]);
        if (next >= 0xDC && next <= 0xDF) len = 4;
      }
      const std::size_t start = out.text.size();
      out.text += utf16be_to_utf8(bytes.substr(i, len));
      piece(i, len, start);
      i += len;
    }
  } else if (bytes.starts_with("\xEF\xBB\xBF")) {
    for (std::size_t i = 3; i < bytes.size();) {
      const std::size_t len = utf8_sequence_length(bytes, i);
      const std::size_t start = out.text.size();
      if (len == 0) {
        append_utf8(out.text, 0xFFFD);
        piece(i, 1, start);
        ++i;
      } else {
        out.text.append(bytes.substr(i, len));
        piece(i, len, start);
        i += len;
      }
    }
  } else {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const std::size_t start = out.text.size();
      const char32_t cp = PDF_DOC_ENCODING[static_cast<std::uint8_t>(bytes[i])];
      if (cp != 0) append_utf8(out.text, cp);
      piece(i, 1, start);
    }
  }
  return out;
}

// The property list of a BDC: inline, or named in the resources.
QPDFObjectHandle property_list(QPDFObjectHandle operand, QPDFObjectHandle resources) {
  if (operand.isDictionary()) return operand;
  if (operand.isName()) return resolved_key(resolved_key(resources, "/Properties"), operand.getName());
  return QPDFObjectHandle::newNull();
}

}  // namespace

void Walker::begin_marked_content(StreamWalk& walk, std::size_t index) {
  MarkedFrame frame;
  const Operation& op = walk.ops[index];
  if (op.operands.size() == 2) {
    QPDFObjectHandle properties = property_list(op.operands[1], walk.resources);
    for (const std::string& key : TEXT_KEYS) {
      if (properties.isDictionary() && properties.getKey(key).isString()) {
        frame.op_index = index;
        frame.properties = properties;
        break;
      }
    }
  }
  walk.marked.push_back(std::move(frame));
}

// Scans the frame's text strings. A match counts as a finding of its own
// unless the text shown inside the sequence already produced the same value;
// either way its bytes are blanked.
void Walker::end_marked_content(StreamWalk& walk) {
  MarkedFrame frame = std::move(walk.marked.back());
  walk.marked.pop_back();
  std::vector<std::string> values = frame.shown_values;
  if (frame.op_index) {
    for (const std::string& key : TEXT_KEYS) {
      QPDFObjectHandle value = frame.properties.getKey(key);
      if (!value.isString()) continue;
      const DecodedText decoded = decode_text_string(value.getStringValue());
      if (decoded.text.empty()) continue;
      for (const core::Finding& finding :
           core::scan_text(decoded.text, sensitivity_, custom_patterns_)) {
        std::string matched = decoded.text.substr(finding.start, finding.end - finding.start);
        std::size_t start = SIZE_MAX, end = 0;
        for (const TextPiece& p : decoded.pieces) {
          if (p.text_start < finding.end && p.text_start + p.text_len > finding.start) {
            start = std::min(start, p.raw_start);
            end = std::max(end, p.raw_start + p.raw_len);
          }
        }
        if (start < end) {
          walk.property_strips.push_back(PropertyStrip{*frame.op_index, key, start, end,
                                                       decoded.utf16});
        }
        const auto shown = std::find(frame.shown_values.begin(), frame.shown_values.end(), matched);
        if (shown != frame.shown_values.end()) {
          frame.shown_values.erase(shown);
        } else {
          findings_.push_back(finding);
        }
        values.push_back(std::move(matched));
      }
    }
  }
  if (!walk.marked.empty()) {
    auto& outer = walk.marked.back().shown_values;
    outer.insert(outer.end(), values.begin(), values.end());
  }
}

}  // namespace quillet::pdf
