// Helpers for the document cleaner tests: reading a package's entries and
// reading a cleaned copy back with an independent reader.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/json/json.hpp"
#include "app/package/zip_archive.hpp"
#include "tests/support/test_files.hpp"

namespace quillet::testing_documents {

struct Entry {
  ZipEntry header;
  std::string content;
};

// Every entry in archive order; empty when the bytes are not a ZIP archive.
inline std::vector<Entry> package_entries(std::string bytes) {
  std::vector<Entry> entries;
  auto archive = ZipArchive::open_bytes(std::move(bytes));
  if (!archive.ok()) return entries;
  for (std::size_t index = 0; index < archive->entry_count(); ++index) {
    auto header = archive->entry(index);
    auto content = archive->read(index);
    if (header.ok() && content.ok()) entries.push_back({*header, *content});
  }
  return entries;
}

inline std::string entry_content(const std::vector<Entry>& entries, const std::string& name) {
  for (const auto& entry : entries) {
    if (entry.header.name == name) return entry.content;
  }
  return "<missing " + name + ">";
}

// What python-docx or openpyxl reads from the file (see read_back.py); null
// when the reader could not open it.
inline Json read_back(const std::filesystem::path& path) {
  const auto script = std::filesystem::path(__FILE__).parent_path() / "read_back.py";
  const std::string command = "/usr/bin/python3 '" + script.string() + "' '" + path.string() + "' 2>&1";
  const std::string out = testing_files::command_output(command);
  auto json = parse_json(out);
  return json.ok() ? *json : Json(out);
}

}  // namespace quillet::testing_documents
