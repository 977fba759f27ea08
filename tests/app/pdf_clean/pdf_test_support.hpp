// Helpers for the PDF redaction tests: fixtures, and reading cleaned copies
// back with tools independent of the code under test.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace quillet::pdf::testing {

// Writes `bytes` to a fresh file in the test's temporary directory.
std::filesystem::path write_temp(const std::string& name, const std::string& bytes);

// What PyMuPDF reads from a PDF.
struct MuPdfView {
  std::size_t page_count = 0;
  std::vector<std::string> page_text;
  std::vector<std::size_t> page_boxes;  // black filled rectangles per page
};
MuPdfView read_with_mupdf(const std::filesystem::path& path);

// What independent tools read from every place of a PDF, by tool:
// "pdftotext", "qpdf" (objects uncompressed), "pdfinfo" (with XMP),
// "pdfdetach" (saved files), "mupdf" (annotations, fields, outline,
// metadata, attachments), and "qpdf_check" ("0" when qpdf finds no error).
std::map<std::string, std::string> read_every_place(const std::filesystem::path& path);

// The text poppler's pdftotext extracts.
std::string read_with_poppler(const std::filesystem::path& path);

// Every stream of the file decoded and every string value, concatenated:
// what any reader of the raw objects could find.
std::string all_object_data(const std::string& pdf_bytes);

// The decoded content of each page, in page order.
std::vector<std::string> page_contents(const std::string& pdf_bytes);

std::size_t count(const std::string& haystack, const std::string& needle);

}  // namespace quillet::pdf::testing
