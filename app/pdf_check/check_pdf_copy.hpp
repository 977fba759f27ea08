// The check of a redacted PDF before it is called clean: the copy's bytes
// are read back through paths that share nothing with the redactor's
// walker (poppler's page text, and every string and metadata stream of the
// object graph as qpdf reads it) and scanned again.
//
// Holds nothing between calls; calls on different threads are independent.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "app/document_clean/cleaned_document.hpp"
#include "quillet/core/result.hpp"
#include "quillet/core/types.hpp"

namespace quillet {

// What is still found, by place ("body", "annotations", "form fields",
// "document properties", "metadata", "outlines", "attachments"), in that
// order and only places with findings: empty when the copy is clean. Fails
// when the copy cannot be read back ("couldn't read back the PDF copy: …"),
// which must not pass for clean either.
core::Result<std::vector<PlaceCount>> check_pdf_copy(
    std::string_view bytes, core::Sensitivity sensitivity,
    std::span<const core::CustomPattern> custom_patterns);

}  // namespace quillet
