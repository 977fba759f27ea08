/*
 * Picks a MIME type by comparing what follows the last dot of a path's last segment with a fixed
 * table.
 */
#include "app/assets/mime_type.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "app/text/ascii.hpp"

namespace quillet {
namespace {

constexpr std::string_view DEFAULT_MIME_TYPE = "application/octet-stream";

// Keep the count equal to the number of rows: too small fails to compile, and too large adds empty
// pairs that an empty extension would match. Extensions are written without the dot.
constexpr std::array<std::pair<std::string_view, std::string_view>, 22> MIME_TYPES = {{
    {"html", "text/html"},
    {"htm", "text/html"},
    {"js", "text/javascript"},
    {"mjs", "text/javascript"},
    {"css", "text/css"},
    {"json", "application/json"},
    {"map", "application/json"},
    {"webmanifest", "application/manifest+json"},
    {"txt", "text/plain"},
    {"xml", "application/xml"},
    {"png", "image/png"},
    {"jpg", "image/jpeg"},
    {"jpeg", "image/jpeg"},
    {"gif", "image/gif"},
    {"webp", "image/webp"},
    {"svg", "image/svg+xml"},
    {"ico", "image/x-icon"},
    {"wasm", "application/wasm"},
    {"woff", "font/woff"},
    {"woff2", "font/woff2"},
    {"ttf", "font/ttf"},
    {"otf", "font/otf"},
}};

}  // namespace

std::string_view mime_type_for(std::string_view path) {
  const auto name_start = path.rfind('/');
  // Cutting off the directories first keeps their dots out of the search: "v1.2/readme" has no
  // extension.
  const std::string_view name = name_start == std::string_view::npos ? path : path.substr(name_start + 1);
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos) return DEFAULT_MIME_TYPE;
  // "app.js.map" gives "map"; a name ending in a dot gives an empty extension, which matches no
  // row and falls to the default.
  const std::string_view extension = name.substr(dot + 1);
  for (const auto& [known, mime_type] : MIME_TYPES) {
    if (equals_ignoring_ascii_case(extension, known)) return mime_type;
  }
  return DEFAULT_MIME_TYPE;
}

}  // namespace quillet
