/*
 * Fills the table of callbacks through which clean_file reaches the DOCX, XLSX and PDF code. The
 * package cleaners write their copy to a sink, while the PDF one returns its bytes; the format's
 * check then reads the copy before it takes its final name.
 */
#include "app/file_clean/cleaners.hpp"

#include "app/document_clean/clean_docx.hpp"
#include "app/document_clean/clean_xlsx.hpp"
#include "app/document_clean/package_check.hpp"
#include "app/pdf_check/check_pdf_copy.hpp"
#include "app/pdf_clean/clean_pdf.hpp"

namespace quillet {
namespace {

core::Result<std::optional<CleanedFile>> redact_pdf(const std::filesystem::path& path,
                                                    core::Sensitivity sensitivity,
                                                    std::span<const core::CustomPattern> custom_patterns) {
  auto pdf = clean_pdf(path, sensitivity, custom_patterns);
  // The message passes on unchanged because clean_by_extension looks for REFUSED_PDF_PREFIX at its
  // start; words put before it would send a refused document to the text route.
  if (!pdf.ok()) return core::make_error(pdf.error());
  // No value isn't a failure: clean_by_extension then cleans the document's text instead.
  if (!pdf->has_value()) return std::optional<CleanedFile>();
  CleanedPdf& cleaned = **pdf;
  // Boxed and blanked: the copy has no placeholders to give values back to.
  return std::optional<CleanedFile>(CleanedFile{std::move(cleaned.bytes), cleaned.findings_count, cleaned.leak_score,
                                                std::move(cleaned.places), Placeholders{}});
}

}  // namespace

FileCleaners available_cleaners() {
  FileCleaners cleaners;
  cleaners.docx = [](const std::filesystem::path& path, core::Sensitivity sensitivity, core::RedactionMode mode,
                     std::span<const core::CustomPattern> patterns, ByteSink& out) {
    return clean_docx(path, sensitivity, mode, patterns, out);
  };
  cleaners.docx_check = find_package_leaks_in_file;
  cleaners.xlsx = [](const std::filesystem::path& path, core::Sensitivity sensitivity, core::RedactionMode mode,
                     std::span<const core::CustomPattern> patterns, ByteSink& out) {
    return clean_xlsx(path, sensitivity, mode, patterns, out);
  };
  cleaners.xlsx_check = find_package_leaks_in_file;
  cleaners.pdf = redact_pdf;
  cleaners.pdf_check = check_pdf_copy;
  // Called only when pdf_check is set too, since that check is what receives the reading.
  cleaners.pdf_read_ahead = start_reading_source_pages;
  return cleaners;
}

}  // namespace quillet
