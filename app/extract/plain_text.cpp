/*
 * Looks for signs of a structured format in the bytes and the extension, and returns the reason
 * for a refusal or nothing. The first test that matches words the answer: NUL bytes, leading
 * signatures, mail extensions, mail headers, then flat XML. Content is tested whatever the
 * extension says, while a listed mail or flat XML extension is enough by itself, even for empty
 * input.
 */
#include "app/extract/plain_text.hpp"

#include <array>

#include "app/text/ascii.hpp"

namespace quillet {
namespace {

// A message's header block: the first line is a header field ("From: ",
// "Received: "), and a MIME-Version or Content-Type field stands before the
// first empty line.
bool mime_message(std::string_view bytes) {
  const std::string_view head = bytes.substr(0, 64 * 1024);
  // The first colon must end a field name of 1 to 76 characters: "From: a" gives 4. The loop below
  // admits only letters, digits and hyphens, so a space or line feed before the colon, as in "Dear
  // Sir:", rules the text out.
  const std::size_t colon = head.find(':');
  if (colon == 0 || colon == std::string_view::npos || colon > 76) return false;
  for (std::size_t i = 0; i < colon; ++i) {
    const char c = head[i];
    if (!(ascii_lower(c) >= 'a' && ascii_lower(c) <= 'z') && !ascii_digit(c) && c != '-') return false;
  }
  std::size_t line = 0;
  while (line < head.size()) {
    const std::size_t end = head.find('\n', line);
    const std::string_view text = head.substr(line, end == std::string_view::npos ? head.size() - line : end - line);
    if (text.empty() || text == "\r") return false;  // the header block ended without one
    // A "Content-Type: text/plain" line doesn't count by itself; the search goes on to the next
    // line.
    if (starts_with_ignoring_ascii_case(text, "mime-version:") ||
        starts_with_ignoring_ascii_case(text, "content-type: multipart/") ||
        starts_with_ignoring_ascii_case(text, "content-transfer-encoding:")) {
      return true;
    }
    if (end == std::string_view::npos) break;
    line = end + 1;
  }
  return false;
}

}  // namespace

std::optional<std::string> why_not_plain_text(std::string_view bytes, std::string_view extension) {
  if (bytes.find('\0') != std::string_view::npos) {
    return "it holds binary data, which cleaning it as plain text would damage";
  }
  if (bytes.starts_with("PK\x03\x04") || bytes.starts_with("PK\x05\x06")) {
    return "it is a ZIP package, which cleaning it as plain text would damage";
  }
  if (bytes.starts_with("%PDF-")) return "it is a PDF document under another name; rename it to .pdf";
  if (bytes.starts_with("{\\rtf")) {
    return "it is an RTF document, whose markup cleaning it as plain text would damage";
  }
  constexpr std::array<std::string_view, 6> MAIL = {"eml", "msg", "mbox", "mht", "mhtml", "emlx"};
  for (std::string_view mail : MAIL) {
    if (extension == mail) return "it is an e-mail message, whose encoded parts plain-text cleaning can't read";
  }
  if (mime_message(bytes)) {
    return "it is an e-mail message, whose encoded parts plain-text cleaning can't read";
  }
  constexpr std::array<std::string_view, 4> FLAT_OPEN_DOCUMENT = {"fodt", "fods", "fodp", "fodg"};
  // The space after the name keeps "<office:document-content" from matching.
  bool flat = bytes.substr(0, 4096).find("<office:document ") != std::string_view::npos;
  for (std::string_view kind : FLAT_OPEN_DOCUMENT) flat = flat || extension == kind;
  if (flat) {
    return "it is an OpenDocument flat XML file, whose escaped text plain-text cleaning can't read";
  }
  return std::nullopt;
}

}  // namespace quillet
