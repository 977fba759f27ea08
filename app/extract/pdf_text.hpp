// The plain text of a whole PDF document: the one place that talks to
// poppler. Pages are joined by line feeds.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "quillet/core/result.hpp"

namespace quillet {

// Fails with the file's I/O error, "not a PDF document or damaged" or
// "the document is encrypted".
core::Result<std::string> extract_pdf_text(const std::filesystem::path& path);

// The same from a document held in memory.
core::Result<std::string> extract_pdf_text_from_bytes(std::string_view bytes);

}  // namespace quillet
