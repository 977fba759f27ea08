// Loading a PDF through qpdf and reading what the redaction needs from it:
// the encryption test, page content and resources, and serialisation.
// Every function may throw qpdf's exceptions; clean_pdf catches them.
#pragma once

#include "app/pdf_clean/qpdf.hpp"

#include <memory>
#include <string>

#include "quillet/core/result.hpp"

namespace quillet::pdf {

// Reads the whole file and parses it. `bytes` keeps the file's bytes, which
// the document reads from and which are the answer when nothing is found.
struct LoadedPdf {
  std::unique_ptr<std::string> bytes;
  std::unique_ptr<QPDF> doc;
};
core::Result<LoadedPdf> load_pdf(const std::string& path);

// The trailer's Encrypt entry is an indirect reference to a dictionary.
bool is_encrypted(QPDF& doc);

// The page's content streams decoded and joined by line breaks. Throws when
// a stream cannot be decoded.
std::string page_content(QPDFObjectHandle page);

// The page's own Resources, else the nearest inherited one, else an empty
// dictionary.
QPDFObjectHandle page_resources(QPDFObjectHandle page);

// Replaces the page's content with one new stream holding `content`.
void replace_page_content(QPDF& doc, QPDFObjectHandle page, const std::string& content);

// Writes the whole document; only objects still referenced are written.
std::string serialize(QPDF& doc);

}  // namespace quillet::pdf
