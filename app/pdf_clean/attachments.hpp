// Files embedded in a PDF. A text attachment is cleaned as text, its
// matches masked; any other kind cannot be shown clean, so its content is
// removed and counted. Throws qpdf's exceptions.
#pragma once

#include "app/pdf_clean/qpdf.hpp"

#include <span>

#include "app/pdf_clean/found_text.hpp"
#include "quillet/core/types.hpp"

namespace quillet::pdf {

void clean_attachments(QPDF& doc, core::Sensitivity sensitivity,
                       std::span<const core::CustomPattern> custom_patterns, FoundText& found);

}  // namespace quillet::pdf
