// Text kept outside the page content: every string of the document's
// objects (annotation contents and rich text, link targets, form values,
// document information, outline titles, file names) and XML metadata
// streams. Matches are removed from the strings and blanked in the XML.
// Throws qpdf's exceptions.
#pragma once

#include "app/pdf_clean/qpdf.hpp"

#include <map>
#include <span>
#include <string>

#include "app/pdf_clean/found_text.hpp"
#include "app/pdf_clean/pdf_objects.hpp"
#include "quillet/core/types.hpp"

namespace quillet::pdf {

// Changes the document in place; adds what it found to `found` under each
// object's place. Signature values are left alone: they are binary and
// the copy's rewrite voids the signature anyway.
void clean_object_strings(QPDF& doc, const std::map<ObjectId, std::string>& places,
                          core::Sensitivity sensitivity,
                          std::span<const core::CustomPattern> custom_patterns, FoundText& found);

// Whether a stream holds XML metadata (XMP).
bool is_xml_metadata(QPDFObjectHandle stream);

}  // namespace quillet::pdf
