/*
 * Resolves a request path by trying candidate names in a fixed order, each compared exactly and
 * case-sensitively. The result points into the table, so it is valid only as long as the table's
 * storage.
 */
#include <string>

#include "app/assets/assets.hpp"

namespace quillet {
namespace {

constexpr std::string_view INDEX = "index.html";

const Asset* asset_at(std::span<const Asset> assets, std::string_view path) {
  for (const Asset& asset : assets) {
    if (asset.path == path) return &asset;
  }
  return nullptr;
}

}  // namespace

const Asset* find_asset(std::span<const Asset> assets, std::string_view request_path) {
  std::string_view path = request_path;
  // Only one slash is dropped: "//a" is looked up as "/a".
  if (path.starts_with('/')) path.remove_prefix(1);
  if (path.empty()) return asset_at(assets, INDEX);

  if (const Asset* asset = asset_at(assets, path)) return asset;
  // "docs/" is a directory: only its index can answer, and "docs/.html" is no name.
  const bool names_directory = path.ends_with('/');
  if (!names_directory) {
    if (const Asset* asset = asset_at(assets, std::string(path) + ".html")) return asset;
  }
  // For "docs" the names tried are "docs", "docs.html" and "docs/index.html"; for "docs/" they are
  // "docs/" and "docs/index.html".
  std::string directory(path);
  if (!names_directory) directory += '/';
  if (const Asset* asset = asset_at(assets, directory + std::string(INDEX))) return asset;
  return asset_at(assets, INDEX);
}

const Asset* find_asset(std::string_view request_path) { return find_asset(embedded_assets(), request_path); }

}  // namespace quillet
