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
  if (!pdf.ok()) return core::make_error(pdf.error());
  if (!pdf->has_value()) return std::optional<CleanedFile>();
  CleanedPdf& cleaned = **pdf;
  return std::optional<CleanedFile>(CleanedFile{std::move(cleaned.bytes), cleaned.findings_count, cleaned.leak_score,
                                                std::move(cleaned.places)});
}

}  // namespace

FileCleaners available_cleaners() {
  FileCleaners cleaners;
  cleaners.docx = clean_docx;
  cleaners.docx_check = find_package_leaks;
  cleaners.xlsx = clean_xlsx;
  cleaners.xlsx_check = find_package_leaks;
  cleaners.pdf = redact_pdf;
  cleaners.pdf_check = check_pdf_copy;
  return cleaners;
}

}  // namespace quillet
