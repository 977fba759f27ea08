// embed_assets DIR OUT.cpp
// Compresses every file below DIR (the interface's Vite build) with Brotli
// and writes OUT.cpp, which defines quillet::embedded_assets() over them.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/embed_assets/compress.hpp"
#include "tools/embed_assets/table_source.hpp"

namespace fs = std::filesystem;

namespace quillet::embed {
namespace {

core::Result<std::string> read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return core::make_error("read " + path.string() + ": cannot open");
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return core::make_error("read " + path.string() + ": read failed");
  return bytes;
}

// Lists the paths first, then reads and compresses them one by one. The first failure ends the
// whole run, so a partial table is never returned.
core::Result<std::vector<EmbeddedFile>> collect(const fs::path& root) {
  std::error_code ec;
  if (!fs::is_directory(root, ec)) return core::make_error("scan " + root.string() + ": not a directory");

  std::vector<fs::path> paths;
  // Errors go to `ec` instead of being thrown. A failed step ends the loop just as the end of the
  // tree does, so the check after it tells the two apart.
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file(ec)) paths.push_back(it->path());
  }
  if (ec) return core::make_error("scan " + root.string() + ": " + ec.message());

  std::vector<EmbeddedFile> files;
  for (const fs::path& path : paths) {
    auto bytes = read_file(path);
    if (!bytes.ok()) return core::make_error(bytes.error());
    auto brotli = brotli_compress(*bytes);
    // The compressor doesn't know which file it was given, so the path is added here; read_file's
    // errors already carry it.
    if (!brotli.ok()) return core::make_error(path.string() + ": " + brotli.error());
    // generic_string: the table is keyed by URL paths, always '/'-separated.
    files.push_back({path.lexically_relative(root).generic_string(), std::move(*brotli)});
  }
  // Sorted, so the generated source depends on the files alone.
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
  // Paths are relative to the root, so only a top-level file counts: "help/index.html" would not
  // do.
  const bool has_index = std::any_of(files.begin(), files.end(), [](const auto& f) { return f.path == "index.html"; });
  if (!has_index) return core::make_error("scan " + root.string() + ": no index.html, is this an interface build?");
  return files;
}

core::Result<bool> write_file(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // Closing flushes what is still buffered, so the check below also sees a write that fails only
  // then. A failed open is caught there too, as the stream stays in its failed state.
  out.close();
  if (!out) return core::make_error("write " + path.string() + ": failed");
  return true;
}

}  // namespace
}  // namespace quillet::embed

int main(int argc, char** argv) {
  using namespace quillet::embed;
  // Wrong usage exits with 2, failed work with 1.
  if (argc != 3) {
    std::cerr << "usage: embed_assets DIR OUT.cpp\n";
    return 2;
  }
  auto files = collect(argv[1]);
  if (!files.ok()) {
    std::cerr << "embed_assets: " << files.error() << "\n";
    return 1;
  }
  // Reached only once every file was collected, so a failure before this leaves an earlier output
  // file untouched.
  auto written = write_file(argv[2], table_source(*files));
  if (!written.ok()) {
    std::cerr << "embed_assets: " << written.error() << "\n";
    return 1;
  }
  return 0;
}
