// What the DOCX and XLSX/XLSM cleaners hand back: the bytes of the new
// package and what was found in it. Writing the copy is the caller's job.
#pragma once

#include <cstdint>
#include <string>

namespace quillet {

struct CleanedDocument {
  std::string bytes;
  std::uint64_t findings_count = 0;
  std::uint8_t leak_score = 100;
};

}  // namespace quillet
