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
  frame.glyph_begin = walk.glyph_count;
  frame.depth = walk.marked.size();
  frame.opened = walk.frames_opened++;
  walk.marked.push_back(std::move(frame));
}

void Walker::end_marked_content(StreamWalk& walk) {
  MarkedFrame frame = std::move(walk.marked.back());
  walk.marked.pop_back();
  frame.glyph_end = walk.glyph_count;
  walk.closed.push_back(std::move(frame));
}

// Scans each sequence's text strings, inner sequences first. A match counts
// as a finding of its own unless the text shown inside the sequence (or an
// inner sequence's strings) already produced the same value; either way its
// bytes are blanked.
void Walker::evaluate_marked_content(StreamWalk& walk, const std::vector<std::string>& values,
                                     const std::vector<std::pair<std::size_t, std::size_t>>& spans) {
  // What each closed sequence hands the one around it: its strings' matches.
  std::vector<std::vector<std::string>> passed_out(walk.closed.size());
  for (std::size_t k = 0; k < walk.closed.size(); ++k) {
    MarkedFrame& frame = walk.closed[k];
    std::vector<std::string> shown;
    for (std::size_t v = 0; v < values.size(); ++v) {
      if (spans[v].first < frame.glyph_end && spans[v].second > frame.glyph_begin) {
        shown.push_back(values[v]);
      }
    }
    for (std::size_t j = 0; j < k; ++j) {
      const MarkedFrame& inner = walk.closed[j];
      if (inner.opened > frame.opened && inner.depth == frame.depth + 1) {
        shown.insert(shown.end(), passed_out[j].begin(), passed_out[j].end());
        passed_out[k].insert(passed_out[k].end(), passed_out[j].begin(), passed_out[j].end());
      }
    }
    if (!frame.op_index) continue;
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
        const auto seen = std::find(shown.begin(), shown.end(), matched);
        if (seen != shown.end()) {
          shown.erase(seen);
        } else {
          findings_.push_back(finding);
        }
        passed_out[k].push_back(std::move(matched));
      }
    }
  }
}

}  // namespace quillet::pdf
