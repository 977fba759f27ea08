#include "app/document_clean/text_pieces.hpp"

#include <algorithm>

#include "app/package/xml_splice.hpp"
#include "app/text/ascii.hpp"

namespace quillet {
namespace {


bool has_edge_space(std::string_view text) {
  return !text.empty() && (ascii_blank(text.front()) || ascii_blank(text.back()));
}

// An attribute value is normalised on reading: tabs and line ends must be
// written as references to survive.
void append_escaped_attribute(std::string& out, std::string_view text) {
  for (const char c : text) {
    if (c == '\n') {
      out += "&#10;";
    } else if (c == '\r') {
      out += "&#13;";
    } else if (c == '\t') {
      out += "&#9;";
    } else {
      append_escaped_text(out, std::string_view(&c, 1));
    }
  }
}

// One edit of a piece: bytes [begin, end) of its text become `text`.
struct Edit {
  std::size_t begin, end;
  std::string text;
};

}  // namespace

void TextPieces::add(std::size_t stream, TextPiece piece) {
  Stream& joined = streams_[stream];
  joined.pieces.emplace_back(pieces_.size(), joined.text.size());
  joined.text += piece.text;
  pieces_.push_back(std::move(piece));
}

void TextPieces::add_alone(TextPiece piece) { add(next_alone_++, std::move(piece)); }

void TextPieces::add_break(std::size_t stream, std::string_view separator) {
  auto found = streams_.find(stream);
  if (found == streams_.end() || found->second.text.empty()) return;
  found->second.text += separator;
}

void TextPieces::replace_bytes(std::size_t begin, std::size_t end, std::string text) {
  replacements_.push_back({begin, end, std::move(text)});
}

std::string TextPieces::apply(std::string_view xml, TextCleaner& cleaner) {
  std::vector<std::vector<Edit>> edits(pieces_.size());
  for (const auto& [id, stream] : streams_) {
    const std::vector<core::Finding> found = cleaner.scan(stream.text);
    if (found.empty()) continue;
    std::size_t first = 0;  // the first piece that may still overlap a finding
    for (const core::Finding& finding : found) {
      const auto start = static_cast<std::size_t>(finding.start);
      const auto end = static_cast<std::size_t>(finding.end);
      while (first + 1 < stream.pieces.size() && stream.pieces[first + 1].second <= start) ++first;
      bool replaced = false;
      for (std::size_t at = first; at < stream.pieces.size(); ++at) {
        const auto [index, offset] = stream.pieces[at];
        if (offset >= end) break;
        const std::size_t length = pieces_[index].text.size();
        if (length == 0 || offset + length <= start) continue;
        const std::size_t from = std::max(start, offset) - offset;
        const std::size_t to = std::min(end, offset + length) - offset;
        std::string text;
        if (!replaced) {
          text = cleaner.replace(finding, std::string_view(stream.text).substr(start, end - start),
                                 pieces_[index].place);
          replaced = true;
        }
        edits[index].push_back({from, to, std::move(text)});
      }
      // A finding that lies only in separators belongs to no piece: put
      // it where the next piece starts, or it would go uncounted.
      if (!replaced) {
        for (std::size_t at = first; at < stream.pieces.size(); ++at) {
          const auto [index, offset] = stream.pieces[at];
          if (offset < end) continue;
          edits[index].push_back({0, 0, cleaner.replace(finding,
                                                        std::string_view(stream.text).substr(start, end - start),
                                                        pieces_[index].place)});
          break;
        }
      }
    }
  }

  // Each changed piece becomes one replacement of its bytes.
  for (std::size_t index = 0; index < pieces_.size(); ++index) {
    TextPiece& piece = pieces_[index];
    if (edits[index].empty() && !piece.changed) continue;
    std::string text;
    std::size_t cursor = 0;
    for (const Edit& edit : edits[index]) {
      text.append(piece.text, cursor, edit.begin - cursor);
      text += edit.text;
      cursor = edit.end;
    }
    text.append(piece.text, cursor);
    std::string escaped;
    if (piece.kind == PieceKind::AttributeValue) {
      append_escaped_attribute(escaped, text);
    } else {
      append_escaped_text(escaped, text);
    }
    // Removing a value can leave a space at an edge, which would otherwise be dropped.
    if (piece.keep_spaces_at != std::string::npos && has_edge_space(text)) {
      replacements_.push_back({piece.keep_spaces_at, piece.keep_spaces_at, " xml:space=\"preserve\""});
    }
    replacements_.push_back({piece.begin, piece.end, std::move(escaped)});
  }

  std::stable_sort(replacements_.begin(), replacements_.end(),
                   [](const Replacement& a, const Replacement& b) { return a.begin < b.begin; });
  XmlSplice splice(xml);
  std::size_t done = 0;
  for (const Replacement& replacement : replacements_) {
    if (replacement.begin < done) continue;  // inside a range already replaced
    splice.replace(replacement.begin, replacement.end, replacement.text);
    done = replacement.end;
  }
  return std::move(splice).finish();
}

}  // namespace quillet
