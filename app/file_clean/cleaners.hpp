// The format-preserving cleaners that the clean-file flow can hand a file to.
//
// Each is one slot: a DOCX rewriter, an XLSX/XLSM rewriter and a PDF
// redactor. A cleaner only reads its file and hands back the bytes of the
// new one; writing is the flow's job. An empty slot means this build has
// no such cleaner: the flow then refuses DOCX and XLSX/XLSM files with a
// message of its own, and PDFs take the text fallback, as they do when the
// redactor cannot rewrite a document.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "app/document_clean/cleaned_document.hpp"
#include "quillet/core/result.hpp"
#include "quillet/core/types.hpp"

namespace quillet {

// What every cleaner hands back: the new file's bytes, the findings count
// and the Leak Score.
using CleanedFile = CleanedDocument;

using DocumentCleaner = std::function<core::Result<CleanedFile>(
    const std::filesystem::path&, core::Sensitivity, core::RedactionMode, std::span<const core::CustomPattern>)>;

// A PDF is always boxed and blanked, whatever the mode. Nothing (nullopt)
// means the document is encrypted.
using PdfCleaner = std::function<core::Result<std::optional<CleanedFile>>(
    const std::filesystem::path&, core::Sensitivity, std::span<const core::CustomPattern>)>;

struct FileCleaners {
  DocumentCleaner docx;
  DocumentCleaner xlsx;  // XLSX and XLSM
  PdfCleaner pdf;
};

// The cleaners this build has.
FileCleaners available_cleaners();

}  // namespace quillet
