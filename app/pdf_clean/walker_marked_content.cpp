// Marked-content text strings. Text extractors read a sequence's
// ActualText in place of the glyphs it encloses (and Alt and E beside
// them), so a value there leaks as surely as a shown one: it is scanned
// and blanked like shown text.
#include <algorithm>
#include <array>

#include "app/pdf_clean/stream_walk.hpp"
#include "app/pdf_clean/text_string.hpp"
#include "quillet/core/detect.hpp"

namespace quillet::pdf {
namespace {

const std::array<std::string, 3> TEXT_KEYS = {"/ActualText", "/Alt", "/E"};

// The property list of a BDC: inline, or named in the resources.
QPDFObjectHandle property_list(QPDFObjectHandle operand, QPDFObjectHandle resources) {
  if (operand.isDictionary()) return operand;
  if (operand.isName()) return resolved_key(resolved_key(resources, "/Properties"), operand.getName());
  return QPDFObjectHandle::newNull();
}

}  // namespace

void Walker::begin_marked_content(StreamWalk& walk, std::size_t index, const Operation& op) {
  if (walk.marked.size() >= MAX_MARKED_CONTENT_DEPTH) {
    walk.failure = core::make_error("marked content nested more than " + std::to_string(MAX_MARKED_CONTENT_DEPTH) +
                                    " deep");
    return;
  }
  MarkedFrame frame;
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
  frame.glyph_begin = walk.joined.glyphs.size();
  frame.depth = walk.marked.size();
  walk.marked.push_back(std::move(frame));
}

void Walker::end_marked_content(StreamWalk& walk) {
  MarkedFrame frame = std::move(walk.marked.back());
  walk.marked.pop_back();
  frame.glyph_end = walk.joined.glyphs.size();
  if (!walk.marked.empty()) walk.marked.back().children.push_back(walk.closed.size());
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
    // Matches lie in glyph order: those inside the sequence are one stretch.
    const auto from = std::partition_point(spans.begin(), spans.end(),
                                           [&](const auto& span) { return span.second <= frame.glyph_begin; });
    for (auto span = from; span != spans.end() && span->first < frame.glyph_end; ++span) {
      if (span->second > frame.glyph_begin) shown.push_back(values[static_cast<std::size_t>(span - spans.begin())]);
    }
    for (const std::size_t inner : frame.children) {
      shown.insert(shown.end(), passed_out[inner].begin(), passed_out[inner].end());
      passed_out[k].insert(passed_out[k].end(), passed_out[inner].begin(), passed_out[inner].end());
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
