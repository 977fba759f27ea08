/*
 * Finds links that hold encoded characters and decodes each one, keeping the way back to the
 * source offsets. The search jumps to a '%' or '+', widens to the whole run around it, and passes
 * the run to decode only if it looks like a link and something in it would change.
 */
#include "url_decoding.hpp"

#include <algorithm>

namespace quillet::core {
namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool ends_link(char c) {
  // Unsigned, so that UTF-8 bytes from 0x80 up do not compare as negative and end the link.
  const auto byte = static_cast<unsigned char>(c);
  return byte <= ' ' || c == '"' || c == '\'' || c == '<' || c == '>' || c == '`';
}

bool is_escape(std::string_view text, std::size_t i) {
  return i + 2 < text.size() && text[i] == '%' && hex_value(text[i + 1]) >= 0 && hex_value(text[i + 2]) >= 0;
}

bool has_query_or_scheme(std::string_view link) {
  return link.find_first_of("?=&") != std::string_view::npos || link.find("://") != std::string_view::npos;
}

// Adds one origin entry per decoded byte. "?a=%31+2" at offset 0 becomes "?a=1 2" with origins 0,
// 1, 2, 3, 6, 7, 8, so a finding [3, 6) covers [3, 8) of the source.
DecodedLink decode(std::string_view text, std::size_t from, std::size_t to) {
  DecodedLink link;
  const std::size_t query = text.substr(from, to - from).find('?');
  // Without a '?' this is the link's end, so every '+' stays a plus.
  const std::size_t query_start = query == std::string_view::npos ? to : from + query;
  std::size_t i = from;
  while (i < to) {
    link.origin.push_back(i);
    if (i + 2 < to && is_escape(text, i)) {
      link.text += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
      i += 3;
    } else {
      link.text += text[i] == '+' && i > query_start ? ' ' : text[i];
      ++i;
    }
  }
  // The closing entry gives a finding that ends at the last decoded byte its end offset.
  link.origin.push_back(to);
  return link;
}

}  // namespace

std::vector<DecodedLink> decode_encoded_links(std::string_view text) {
  std::vector<DecodedLink> links;
  std::size_t searched_to = 0;
  for (std::size_t hit = text.find_first_of("%+"); hit != std::string_view::npos;
       hit = text.find_first_of("%+", std::max(hit + 1, searched_to))) {
    std::size_t from = hit;
    while (from > 0 && !ends_link(text[from - 1])) --from;
    std::size_t to = hit;
    while (to < text.size() && !ends_link(text[to])) ++to;
    // The next search starts here, so a link with several escapes is decoded once.
    searched_to = to;
    const std::string_view run = text.substr(from, to - from);
    if (!has_query_or_scheme(run)) continue;
    bool encoded = false;
    const std::size_t query = run.find('?');
    for (std::size_t i = 0; i < run.size() && !encoded; ++i) {
      encoded = is_escape(run, i) || (run[i] == '+' && query != std::string_view::npos && i > query);
    }
    if (encoded) links.push_back(decode(text, from, to));
  }
  return links;
}

}  // namespace quillet::core
