// The cleaned copy of a DOCX document, in the same format.
//
// Every part that holds the user's text is rewritten: the body, headers,
// footers, notes, comments and tracked changes with their authors,
// properties, fields, text boxes, charts, and the documents embedded in it.
// Runs are joined before scanning, so a value split over two runs is found;
// each keeps its formatting. Parts that hold no text keep their bytes;
// parts nothing can read are left out of the copy and counted.
#pragma once

#include <filesystem>
#include <span>

#include "app/cleaned/cleaned_document.hpp"
#include "app/io/byte_sink.hpp"
#include "quillet/core/result.hpp"
#include "quillet/core/types.hpp"

namespace quillet {

// Failures start "couldn't read DOCX: ", "couldn't parse DOCX: " or
// "couldn't rebuild DOCX: ".
core::Result<CleanedDocument> clean_docx(const std::filesystem::path& path, core::Sensitivity sensitivity,
                                     core::RedactionMode mode,
                                     std::span<const core::CustomPattern> custom_patterns);
// The same, with the copy written to `out` as it is built (its `bytes` stay
// empty); on failure `out` holds part of a package.
core::Result<CleanedDocument> clean_docx(const std::filesystem::path& path, core::Sensitivity sensitivity,
                                     core::RedactionMode mode,
                                     std::span<const core::CustomPattern> custom_patterns, ByteSink& out);

}  // namespace quillet
