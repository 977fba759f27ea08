/*
 * Finds and replaces values in parts that are handled as plain bytes rather than parsed as XML.
 * The name decides the kind, the kind decides which byte ranges count as text, and each range is
 * scanned by itself. Reading and rewriting share the same ranges and the same decoding, so both
 * see the same texts.
 */
#include "app/document_clean/loose_text_parts.hpp"

#include <filesystem>
#include <utility>

#include "app/io/file_name.hpp"
#include "app/text/utf8.hpp"

namespace quillet {
namespace {

using Span = std::pair<std::size_t, std::size_t>;

// What of the part is scanned: a chunk whole; of a drawing, the text
// between its tags, comments and declarations.
std::vector<Span> text_spans(std::string_view bytes, LooseText kind) {
  if (kind == LooseText::Chunk) return {{0, bytes.size()}};
  std::vector<Span> spans;
  std::size_t at = 0;
  while (at < bytes.size()) {
    // In "<b>Bob</b>" the first tag moves `at` to 3 and the next '<' is at 6, giving the span 3 to
    // 6. Spans of white space alone are dropped, and an unclosed tag or comment runs to the end.
    const std::size_t tag = bytes.find('<', at);
    const std::size_t end = tag == std::string_view::npos ? bytes.size() : tag;
    if (bytes.substr(at, end - at).find_first_not_of(" \t\r\n") != std::string_view::npos) spans.emplace_back(at, end);
    if (tag == std::string_view::npos) break;
    // A comment may hold '>' itself, so only "-->" ends it.
    const bool comment = bytes.substr(tag).starts_with("<!--");
    const std::size_t close = comment ? bytes.find("-->", tag) : bytes.find('>', tag);
    at = close == std::string_view::npos ? bytes.size() : close + (comment ? 3 : 1);
  }
  return spans;
}

// A span as it is scanned: UTF-8 as it is; otherwise every byte outside
// ASCII becomes '?', in its place, so offsets stay those of the part.
std::string readable(std::string_view span) {
  if (is_valid_utf8(span)) return std::string(span);
  std::string out(span);
  for (char& c : out) {
    if (static_cast<unsigned char>(c) >= 0x80) c = '?';
  }
  return out;
}

}  // namespace

LooseText loose_text_kind(std::string_view name) {
  const std::string extension = lower_case_extension(std::filesystem::path(name));
  // SVG pictures draw their words as text between their tags.
  if (extension == "vml" || extension == "svg") return LooseText::Drawing;
  // Unlike drawings, which count in every folder, chunks must lie under word/, though subfolders
  // other than these two are allowed.
  const bool in_word = name.starts_with("word/") && !name.starts_with("word/embeddings/") &&
                       !name.starts_with("word/media/");
  const bool chunk = extension == "htm" || extension == "html" || extension == "xhtml" || extension == "mht" ||
                     extension == "mhtml" || extension == "txt" || extension == "rtf";
  return in_word && chunk ? LooseText::Chunk : LooseText::None;
}

std::vector<std::string> loose_texts(std::string_view bytes, LooseText kind) {
  std::vector<std::string> texts;
  for (const auto& [begin, end] : text_spans(bytes, kind)) texts.push_back(readable(bytes.substr(begin, end - begin)));
  return texts;
}

EntryRewrite loose_text_rewrite(std::string_view name, TextCleaner& cleaner) {
  const LooseText kind = loose_text_kind(name);
  if (kind == LooseText::None) return {};
  return [kind, &cleaner](std::string_view bytes) -> core::Result<std::string> {
    const std::string_view place = kind == LooseText::Chunk ? "body" : "shape";
    std::string out;
    std::size_t copied = 0;
    for (const auto& [begin, end] : text_spans(bytes, kind)) {
      const std::string text = readable(bytes.substr(begin, end - begin));
      for (const core::Finding& finding : cleaner.scan(text)) {
        // Offsets in a finding count from the span, those in `copied` from the part. With a span
        // at 3 and a finding from 3 to 9, bytes up to 6 are copied, the replacement is added and
        // copying resumes at 12. This needs findings in ascending order without overlap.
        out.append(bytes.substr(copied, begin + finding.start - copied));
        out += cleaner.replace(finding, std::string_view(text).substr(finding.start, finding.end - finding.start), place);
        copied = begin + finding.end;
      }
    }
    out.append(bytes.substr(copied));
    return out;
  };
}

}  // namespace quillet
