// The web interface, built by Vite and compiled into the binary as Brotli
// streams, for the quillet:// scheme handler to serve. No GTK here.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "app/assets/mime_type.hpp"
#include "quillet/core/result.hpp"

namespace quillet {

struct Asset {
  std::string_view path;       // relative to the build output: "index.html", "assets/index-3f2a1b.js"
  std::string_view mime_type;  // mime_type_for(path), fixed at build time
  std::span<const unsigned char> brotli;
};

// Every file of the interface build, sorted by path.
std::span<const Asset> embedded_assets();

// The file a request path names: tried as is ("" and "/" mean index.html; a
// leading "/" is ignored), then path + ".html", then path + "/index.html",
// and finally "index.html", so every unknown path yields the single-page
// interface. nullptr only when index.html itself is missing.
const Asset* find_asset(std::string_view request_path);

// The same lookup over any table.
const Asset* find_asset(std::span<const Asset> assets, std::string_view request_path);

// The file's bytes as Vite wrote them.
core::Result<std::string> decompress(const Asset& asset);

}  // namespace quillet
