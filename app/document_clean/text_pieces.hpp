// The text of one XML part as a reader sees it, cut into pieces that map
// back to the bytes that hold them.
//
// A rewriter hands over each piece of user text it meets (an element's
// character data, an attribute's value) and says which joined text it
// belongs to: the pieces of one stream are scanned as one text, so a value
// split over several runs, or a key whose lines are separate paragraphs, is
// one finding. Breaks (a paragraph's end) go between pieces. Each finding
// is replaced in the first piece it touches and cut from the others, so
// every piece keeps its own markup and formatting.
//
// Rewriters may also replace whole byte ranges themselves (a cell turned
// from a formula into its value). Nothing here is shared between threads.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/document_clean/text_cleaner.hpp"

namespace quillet {

enum class PieceKind {
  ElementText,   // escaped as character data
  AttributeValue,  // escaped for an attribute; line ends kept as references
};

struct TextPiece {
  std::size_t begin = 0;  // the bytes that hold the piece in the part
  std::size_t end = 0;
  std::string text;       // decoded; what is scanned
  bool changed = false;   // `text` differs from what the bytes say before any finding
  std::string place;      // where a finding that starts here is counted
  PieceKind kind = PieceKind::ElementText;
  // Where to mark the element as keeping its white space, when cleaning
  // leaves a space at an edge (npos: never).
  std::size_t keep_spaces_at = std::string::npos;
};

class TextPieces {
 public:
  // Adds a piece to the end of stream `stream`.
  void add(std::size_t stream, TextPiece piece);
  // Adds a piece that is scanned on its own.
  void add_alone(TextPiece piece);
  // Separates what comes next in `stream` from what came before.
  void add_break(std::size_t stream, std::string_view separator);
  // Replaces bytes [begin, end) of the part with `text` as it is.
  void replace_bytes(std::size_t begin, std::size_t end, std::string text);

  // Scans every stream, replaces its findings and splices the new pieces
  // into `xml`. Ranges must not overlap.
  std::string apply(std::string_view xml, TextCleaner& cleaner);

  // Streams numbered by the caller above this are taken by add_alone.
  static constexpr std::size_t ALONE = std::size_t{1} << 40;

 private:
  struct Stream {
    std::string text;
    std::vector<std::pair<std::size_t, std::size_t>> pieces;  // piece index, offset in text
  };
  struct Replacement {
    std::size_t begin, end;
    std::string text;
  };

  std::vector<TextPiece> pieces_;
  std::map<std::size_t, Stream> streams_;
  std::vector<Replacement> replacements_;
  std::size_t next_alone_ = ALONE;
};

}  // namespace quillet
