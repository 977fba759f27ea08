// The format-preserving cleaners that the clean-file flow can hand a file to.
//
// Each is one slot: a DOCX rewriter, an XLSX/XLSM rewriter and a PDF
// redactor. A cleaner only reads its file and hands back the bytes of the
// new one; writing is the flow's job (a document cleaner writes its package
// through the sink the flow hands it: the flow's temporary file). An empty slot means this build has
// no such cleaner: the flow then refuses DOCX and XLSX/XLSM files with a
// message of its own, and PDFs take the text fallback, as they do when the
// redactor cannot rewrite a document (but not when it refuses the document
// as a bomb: an error beginning with REFUSED_PDF_PREFIX is the answer).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/cleaned/cleaned_document.hpp"
#include "app/extract/pdf_text.hpp"
#include "app/io/byte_sink.hpp"
#include "quillet/core/result.hpp"
#include "quillet/core/types.hpp"

namespace quillet {

// What every cleaner hands back: the new file's bytes, the findings count
// and the Leak Score.
using CleanedFile = CleanedDocument;

// Writes the new package to the sink as it is built, so it is never held
// whole; the answer's bytes stay empty.
using DocumentCleaner = std::function<core::Result<CleanedFile>(
    const std::filesystem::path&, core::Sensitivity, core::RedactionMode, std::span<const core::CustomPattern>,
    ByteSink&)>;

// A PDF is always boxed and blanked, whatever the mode. Nothing (nullopt)
// means the document is encrypted.
using PdfCleaner = std::function<core::Result<std::optional<CleanedFile>>(
    const std::filesystem::path&, core::Sensitivity, std::span<const core::CustomPattern>)>;

// The check of a cleaned copy before it is written: the copy's bytes are
// read back on a path independent of the cleaner and scanned. It answers
// the leaks it found by place (a part's name, a page); an empty list means
// the copy is clean. It fails when the copy can't be read back.
//
// A PDF's check may also be handed the reading of its source's pages that
// `pdf_read_ahead` started beside the clean.
using CopyCheck = std::function<core::Result<std::vector<PlaceCount>>(
    std::string_view bytes, core::Sensitivity, std::span<const core::CustomPattern>, PdfTextReading* source_text)>;
using PdfReadAhead = std::function<std::unique_ptr<PdfTextReading>(const std::filesystem::path&)>;

// The same check for a copy written to a file (a package, read back one part
// at a time).
using FileCopyCheck = std::function<core::Result<std::vector<PlaceCount>>(
    const std::filesystem::path&, core::Sensitivity, std::span<const core::CustomPattern>)>;

// Each cleaner has the check of its format beside it; an empty check slot
// means copies of that format are written unchecked.
struct FileCleaners {
  DocumentCleaner docx;
  FileCopyCheck docx_check;
  DocumentCleaner xlsx;  // XLSX and XLSM
  FileCopyCheck xlsx_check;
  PdfCleaner pdf;
  CopyCheck pdf_check;
  PdfReadAhead pdf_read_ahead;  // empty: the check reads the copy's pages itself
};

// The cleaners this build has.
FileCleaners available_cleaners();

}  // namespace quillet
