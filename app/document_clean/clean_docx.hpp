// The cleaned copy of a DOCX document, in the same format.
//
// Only "word/document.xml" is rewritten, and in it only the body's run text
// (paragraphs, hyperlinks, table cells); every other part of the package,
// from headers and footnotes to the theme and a macro project, keeps its
// bytes. Each text element is cleaned on its own, so a run keeps its
// formatting and a value split over two runs is not found.
#pragma once

#include <filesystem>
#include <span>

#include "app/document_clean/cleaned_document.hpp"
#include "quillet/core/result.hpp"
#include "quillet/core/types.hpp"

namespace quillet {

// Failures start "couldn't read DOCX: ", "couldn't parse DOCX: " or
// "couldn't rebuild DOCX: ".
core::Result<CleanedDocument> clean_docx(const std::filesystem::path& path, core::Sensitivity sensitivity,
                                     core::RedactionMode mode,
                                     std::span<const core::CustomPattern> custom_patterns);

}  // namespace quillet
