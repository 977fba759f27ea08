// Turning a file into one text for the engine: text files as they are,
// spreadsheets (XLS, ODS) laid out as tab-separated text, PDFs through a
// text extractor. The file is only ever read.
#pragma once

#include <filesystem>
#include <string>

#include "quillet/core/result.hpp"

namespace quillet {

struct FileText {
  std::string text;  // UTF-8
  bool converted = false;  // extracted from a PDF or a spreadsheet, not the file's own bytes
};

// Routes by the lower-cased extension: "pdf", "xls" and "ods", anything
// else as UTF-8 text. Failures:
//   "couldn't read PDF: " + the extractor's message
//   "couldn't open spreadsheet: " + the reader's message
//   "couldn't read this file as text (" + reason + "). quillet can clean ..."
core::Result<FileText> read_file_text(const std::filesystem::path& path);

}  // namespace quillet
