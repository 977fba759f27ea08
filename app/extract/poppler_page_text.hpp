// poppler's text of a range of a PDF's pages, read in this process. Only
// the PDF text reader (quillet-pdf-text) calls it: poppler meets untrusted
// documents there, under that process's memory and CPU limits.
#pragma once

#include <string>
#include <string_view>

#include "app/extract/pdf_text.hpp"
#include "quillet/core/result.hpp"

namespace quillet {

// The text of pages [first, last) of `parts` equal ranges, part `part`;
// each page after the document's first starts with a line feed, so the
// parts' texts put together are the document's text. Fails with "the
// document is encrypted", "not a PDF document or damaged" or "out of memory".
core::Result<std::string> poppler_page_text(std::string_view bytes, PdfTextOrder order, unsigned part,
                                            unsigned parts);

}  // namespace quillet
