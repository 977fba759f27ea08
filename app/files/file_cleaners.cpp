#include "app/files/file_cleaners.hpp"

#include "app/files/document_clean/clean_docx.hpp"
#include "app/files/document_clean/clean_xlsx.hpp"

namespace quillet {

FileCleaners available_cleaners() {
  // The PDF redactor is set here when it lands.
  FileCleaners cleaners;
  cleaners.docx = clean_docx;
  cleaners.xlsx = clean_xlsx;
  return cleaners;
}

}  // namespace quillet
