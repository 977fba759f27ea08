// PDF redaction: a copy of a PDF in which every match of the detection
// engine is covered by a black box and the string bytes under it are
// overwritten with spaces, so the value can be neither seen nor copied out.
//
// The whole document and its copy are held in memory for one call; nothing
// is kept between calls and no state is shared, so calls on different
// threads are independent. qpdf's exceptions stop here and become error
// texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/cleaned/cleaned_document.hpp"
#include "quillet/core/result.hpp"
#include "quillet/core/types.hpp"

namespace quillet {

struct CleanedPdf {
  std::string bytes;               // the complete output file
  std::size_t findings_count = 0;  // over the whole document
  std::uint8_t leak_score = 100;
  // Findings by place: "body", "annotations", "form fields", "document
  // properties", "metadata", "outlines", "scripts", "attachments"; only those with
  // findings, in that order.
  std::vector<PlaceCount> places;
};

// A CleanedPdf; nothing when the document is encrypted (it is not
// rewritten); or an error text when it cannot be loaded or a part of it
// cannot be read, parsed or rewritten with certainty. Without any finding
// the bytes are the source file's, unchanged. The source is only read.
//
// Errors: "couldn't parse PDF: …", "couldn't parse PDF page content: …",
// "couldn't rewrite PDF page: …", "couldn't rebuild PDF: …"; and, when a
// stream decodes past its budget, "refused this PDF: a stream decodes to
// more than 256 MiB" (REFUSED_PDF_PREFIX), which says the document is a
// bomb rather than one this redactor can't rewrite.
core::Result<std::optional<CleanedPdf>> clean_pdf(
    const std::filesystem::path& path, core::Sensitivity sensitivity,
    std::span<const core::CustomPattern> custom_patterns);

}  // namespace quillet
