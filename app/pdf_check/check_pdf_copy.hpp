// The check of a redacted PDF before it is called clean: the copy's bytes
// are read back through paths that share nothing with the redactor's
// walker (poppler's page text, and every string and metadata stream of the
// object graph as qpdf reads it) and scanned again.
//
// Holds nothing between calls; calls on different threads are independent.
#pragma once

#include <filesystem>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "app/cleaned/cleaned_document.hpp"
#include "app/extract/pdf_text.hpp"
#include "quillet/core/result.hpp"
#include "quillet/core/types.hpp"

namespace quillet {

// What is still found, by place ("body", "annotations", "form fields",
// "document properties", "metadata", "outlines", "scripts", "attachments"), in that
// order and only places with findings: empty when the copy is clean. Fails
// when the copy cannot be read back ("couldn't read back the PDF copy: …"),
// which must not pass for clean either.
//
// `source_text`, when given, is a reading of the cleaned document's source
// started beside its clean; when the copy is that source byte for byte (a
// document in which nothing was found), its page text is taken from there
// instead of being read again.
core::Result<std::vector<PlaceCount>> check_pdf_copy(
    std::string_view bytes, core::Sensitivity sensitivity,
    std::span<const core::CustomPattern> custom_patterns, PdfTextReading* source_text = nullptr);

// How the check reads page text.
PdfTextLimits check_page_text_limits();

// Starts reading the page text of a PDF about to be cleaned, on the
// processors the clean leaves free, for check_pdf_copy's `source_text`.
// Nothing on a single processor (the reading would slow the clean down)
// and for a file larger than the check is worth holding twice; most
// documents that size are not returned unchanged anyway.
std::unique_ptr<PdfTextReading> start_reading_source_pages(const std::filesystem::path& path);

}  // namespace quillet
