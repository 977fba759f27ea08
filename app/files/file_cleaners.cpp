#include "app/files/file_cleaners.hpp"

namespace quillet {

FileCleaners available_cleaners() {
  // The DOCX, XLSX/XLSM and PDF rewriters are set here as each one lands.
  return FileCleaners{};
}

}  // namespace quillet
