// Checks the embedded table against the Vite build it was made from.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "app/assets/assets.hpp"

namespace quillet {
namespace {

namespace fs = std::filesystem;

// The build supplies this directory as a macro, so the tests read the real output folder at run
// time.
const fs::path UI_DIST = QUILLET_UI_DIST_DIR;

// Opened in binary mode so that no line ending is translated before the comparison. A file that
// cannot be opened yields an empty string, not an error.
std::string file_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Gives paths relative to the build directory with forward slashes on every platform, the form the
// embedded paths use. Directories themselves are left out.
std::set<std::string> files_on_disk() {
  std::set<std::string> paths;
  for (const auto& entry : fs::recursive_directory_iterator(UI_DIST)) {
    if (entry.is_regular_file()) paths.insert(entry.path().lexically_relative(UI_DIST).generic_string());
  }
  return paths;
}

// Comparing sets catches both directions: a built file that was not embedded and an embedded file
// that is no longer built.
TEST(EmbeddedAssets, HoldExactlyTheFilesOfTheBuild) {
  std::set<std::string> embedded;
  for (const Asset& asset : embedded_assets()) embedded.insert(std::string(asset.path));
  EXPECT_EQ(embedded, files_on_disk());
}

TEST(EmbeddedAssets, DecompressToTheBytesOnDisk) {
  // An empty table would let the loop below pass without checking anything.
  ASSERT_FALSE(embedded_assets().empty());
  for (const Asset& asset : embedded_assets()) {
    SCOPED_TRACE(std::string(asset.path));
    auto bytes = decompress(asset);
    ASSERT_TRUE(bytes.ok()) << bytes.error();
    EXPECT_EQ(*bytes, file_bytes(UI_DIST / std::string(asset.path)));
  }
}

TEST(EmbeddedAssets, CarryTheMimeTypeOfTheirPath) {
  for (const Asset& asset : embedded_assets()) {
    EXPECT_EQ(asset.mime_type, mime_type_for(asset.path)) << asset.path;
  }
}

// The order is the plain byte order of string_view, so uppercase letters sort before lowercase
// ones.
TEST(EmbeddedAssets, AreSortedByPath) {
  const auto assets = embedded_assets();
  EXPECT_TRUE(std::is_sorted(assets.begin(), assets.end(),
                             [](const Asset& a, const Asset& b) { return a.path < b.path; }));
}

TEST(EmbeddedAssets, ServeEveryBuiltFileByItsUrlPath) {
  for (const std::string& path : files_on_disk()) {
    const Asset* asset = find_asset("/" + path);
    ASSERT_NE(asset, nullptr) << path;
    EXPECT_EQ(asset->path, path);
  }
}

// None of these requests names a built file, so each must fall back to the page, with the page's
// own MIME type.
TEST(EmbeddedAssets, ServeThePageForTheRootAndForUnknownRoutes) {
  for (std::string_view request : {"", "/", "/settings", "/history/2"}) {
    const Asset* asset = find_asset(request);
    ASSERT_NE(asset, nullptr) << request;
    EXPECT_EQ(asset->path, "index.html") << request;
    EXPECT_EQ(asset->mime_type, "text/html") << request;
  }
}

// The page must name the script and style sheet that were embedded, with
// absolute URLs, or it loads blank from quillet://localhost/ below a route.
TEST(EmbeddedAssets, PageLinksItsBundlesByAbsolutePath) {
  auto page = decompress(*find_asset("/"));
  ASSERT_TRUE(page.ok()) << page.error();
  int bundles = 0;
  for (const Asset& asset : embedded_assets()) {
    if (!asset.path.starts_with("assets/")) continue;
    ++bundles;
    // The opening quote followed by a slash is what proves the URL absolute: for assets/x.js the
    // page must contain "/assets/x.js" in double quotes, and a relative link would not match.
    EXPECT_NE(page->find("\"/" + std::string(asset.path) + "\""), std::string::npos) << asset.path;
  }
  // Guards against a loop that skipped everything; a script and a style sheet make at least two.
  EXPECT_GE(bundles, 2);
}

}  // namespace
}  // namespace quillet
