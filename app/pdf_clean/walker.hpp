// The content walker: interprets one page's content stream, and every form
// XObject it draws, far enough to place each shown glyph; scans the text of
// each shown string; and rewrites each stream with the matched string bytes
// blanked and a black box over each match.
//
// One Walker serves one page and one thread. It reads the document and
// never changes it: rewritten streams come back as bytes (the page's) or
// as queued edits (the forms').
#pragma once

#include "app/pdf_clean/qpdf.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/pdf_clean/content_stream.hpp"
#include "app/pdf_clean/font_info.hpp"
#include "app/pdf_clean/graphics_state.hpp"
#include "app/pdf_clean/mat.hpp"
#include "app/pdf_clean/pdf_objects.hpp"
#include "app/pdf_clean/pdf_encoding.hpp"
#include "quillet/core/result.hpp"
#include "quillet/core/types.hpp"

namespace quillet::pdf {

// Forms are entered down to this depth below the page (depth 0).
inline constexpr std::uint32_t MAX_FORM_DEPTH = 8;

// One character code as shown. Offsets are 32-bit: a stream's text and
// operations are held to the decode budget, far below 4 GiB.
struct PlacedGlyph {
  CompactQuad quad;              // in stream space
  std::uint32_t text_start = 0;  // byte range of the code's text in the run's text
  std::uint32_t text_len = 0;
  std::uint32_t raw_start = 0;   // byte range of the code in its string operand
  std::uint32_t raw_len = 0;
  // The TJ array element the code came from; none for a plain string.
  std::optional<std::uint32_t> element_index;
  std::uint32_t op_index = 0;  // the operation that showed it
  // The TJ number that moves as far as the glyph did, so that dropping the
  // code keeps every later glyph in place.
  float kerning = 0;
};

struct TextRun {
  std::string text;  // UTF-8
  std::vector<PlacedGlyph> glyphs;
};

// One matched code to drop: [byte_start, byte_end) of the string operand
// of operation `op_index` (operand 0 of Tj and ', operand 2 of "), or of
// element `element_index` of a TJ array. `kerning` takes its place in the
// rewritten TJ array.
struct StripTarget {
  std::size_t op_index = 0;
  std::optional<std::uint32_t> element_index;
  std::size_t byte_start = 0;
  std::size_t byte_end = 0;
  double kerning = 0;

  friend bool operator==(const StripTarget&, const StripTarget&) = default;
};

// Bytes of a marked-content text string (ActualText, Alt, E) to blank: in
// the property list of the BDC at `op_index`. UTF-16 text is blanked a
// whole code unit at a time.
struct PropertyStrip {
  std::size_t op_index = 0;
  std::string key;
  std::size_t byte_start = 0;
  std::size_t byte_end = 0;
  bool utf16 = false;
};

struct XObjectInfo {
  std::string content;  // decoded, or raw when decoding fails
  QPDFObjectHandle dict;
  ObjectId id;
  bool is_form = false;
};

// New content for a stream object, applied by clean_pdf at the end.
struct ContentEdit {
  ObjectId id;
  std::string content;
};

class Walker {
 public:
  Walker(QPDF& doc, core::Sensitivity sensitivity,
         std::span<const core::CustomPattern> custom_patterns);

  // Walks one content stream and returns its rewritten bytes. Forms drawn
  // from it are walked once per document (`visited_forms`) and their new
  // content appended to `edits` before the caller queues its own. Fails
  // when this stream or a form below it cannot be parsed or re-encoded, or
  // forms nest deeper than MAX_FORM_DEPTH: a stream that cannot be read
  // cannot be shown to be clean.
  core::Result<std::string> process(std::string_view content, QPDFObjectHandle resources,
                                    std::uint32_t depth, std::set<ObjectId>& visited_forms,
                                    std::vector<ContentEdit>& edits);

  // Places the codes of one string shown in `state` and advances its tm.
  // Without a usable font the run is empty and tm stays.
  TextRun show_text(GraphicsState& state, QPDFObjectHandle resources, std::string_view bytes);


  static std::optional<XObjectInfo> lookup_xobject(QPDF& doc, QPDFObjectHandle resources,
                                                   const std::string& name);

  // Every finding of every stream walked, in walk order.
  const std::vector<core::Finding>& findings() const { return findings_; }
  // True once a walked stream got a strip target or a box.
  bool modified() const { return modified_; }

 private:
  struct StreamWalk;

  void apply(StreamWalk& walk, std::size_t index, Operation& op);
  void show_and_scan(StreamWalk& walk, std::size_t index, QPDFObjectHandle string);
  void show_array(StreamWalk& walk, std::size_t index, QPDFObjectHandle array);
  void draw_xobject(StreamWalk& walk, const std::string& name);
  void add_run(StreamWalk& walk, TextRun run);
  void evaluate_stream(StreamWalk& walk);
  void evaluate_marked_content(StreamWalk& walk, const std::vector<std::string>& values,
                               const std::vector<std::pair<std::size_t, std::size_t>>& spans);
  void begin_marked_content(StreamWalk& walk, std::size_t index, const Operation& op);
  void end_marked_content(StreamWalk& walk);
  // What the walk changes in its stream: operations replaced, by index,
  // and operations appended (the boxes).
  struct StreamEdits {
    std::map<std::size_t, std::vector<Operation>> replaced;
    std::vector<Operation> appended;
  };
  core::Result<StreamEdits> stream_edits(StreamWalk& walk);
  // The stream encoded anew, with the walk's edits.
  core::Result<std::string> rewrite(StreamWalk& walk);
  // The stream's own bytes with only the edited operations encoded anew;
  // fails when one of them is where the parser had to guess.
  core::Result<std::string> splice(StreamWalk& walk, std::string_view content, const ParseWarnings& warnings);

  std::shared_ptr<const FontInfo> font_info(QPDFObjectHandle resources, const std::string& name);
  const TextEncoding* text_encoding(QPDFObjectHandle font);

  QPDF& doc_;
  core::Sensitivity sensitivity_;
  std::span<const core::CustomPattern> custom_patterns_;
  std::vector<core::Finding> findings_;
  // Keyed by resource name only; null records a name that did not resolve.
  std::map<std::string, std::shared_ptr<const FontInfo>> font_cache_;
  // Encodings by font object: the same result as deriving them for every
  // string, without parsing a ToUnicode CMap per string.
  std::map<ObjectId, std::optional<TextEncoding>> encoding_cache_;
  std::optional<TextEncoding> direct_encoding_;
  bool modified_ = false;
};

}  // namespace quillet::pdf
