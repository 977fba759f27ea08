#include "app/document_clean/header_footer_text.hpp"

#include <algorithm>
#include "app/text/ascii.hpp"

namespace quillet {
namespace {

// The length of the code starting at `at` (header[at] == '&').
std::size_t code_length(std::string_view header, std::size_t at) {
  std::size_t end = at + 1;
  if (end >= header.size()) return 1;
  const char kind = header[end];
  if (kind == '"') {
    const std::size_t close = header.find('"', end + 1);
    return (close == std::string_view::npos ? header.size() : close + 1) - at;
  }
  if (ascii_digit(kind)) {
    while (end < header.size() && ascii_digit(header[end])) ++end;
    return end - at;
  }
  if (kind == 'K') {
    // "&Krrggbb", or a theme colour "&KxxSnnn" / "&Kxx+nnn" / "&KxxNnnn"
    ++end;
    const std::size_t limit = std::min(header.size(), end + 6);
    while (end < limit && (ascii_hex_digit(header[end]) || header[end] == 'S' || header[end] == '+' || header[end] == '-' ||
                           header[end] == 'N')) {
      ++end;
    }
    return end - at;
  }
  return 2;
}

}  // namespace

std::string clean_header_footer(std::string_view header,
                                const std::function<std::string(std::string_view)>& clean) {
  // A run is the text between two codes as Excel shows it: "&&" in it is
  // one "&" (a password "Tr0ub4dor&&3" reads "Tr0ub4dor&3"), so the run is
  // cleaned whole and its ampersands doubled again when written back.
  std::string out;
  std::string run;
  const auto flush = [&] {
    if (run.empty()) return;
    for (char c : clean(run)) {
      out += c;
      if (c == '&') out += '&';
    }
    run.clear();
  };
  std::size_t at = 0;
  while (at < header.size()) {
    if (header[at] != '&') {
      run += header[at++];
      continue;
    }
    if (at + 1 < header.size() && header[at + 1] == '&') {
      run += '&';
      at += 2;
      continue;
    }
    flush();
    const std::size_t length = code_length(header, at);
    out += header.substr(at, length);
    at += length;
  }
  flush();
  return out;
}

}  // namespace quillet
