// Cleaning a file into a sanitized sibling copy.
//
// The cleaner is chosen by the lower-cased extension alone: "pdf" to the
// PDF redactor (text fallback when it can't rewrite the document), "docx"
// and "xlsx"/"xlsm" to their rewriters, anything else to read_file_text and
// the engine. The copy is named stem + ".clean." + extension beside the
// source ("notes.txt" gives "notes.clean.txt", extracted text gives
// ".clean.txt") and written once, only after a cleaner succeeded. The
// source is only ever opened for reading.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "app/file_clean/cleaners.hpp"
#include "app/json/results.hpp"
#include "app/vault/value_vault.hpp"
#include "quillet/core/result.hpp"
#include "quillet/core/types.hpp"

namespace quillet {

// Fails with the cleaner's message, or with the platform's text when the
// copy can't be written ("Permission denied (os error 13)"). Once the copy
// is written, `placeholders` (when given) receives which placeholder of the
// copy stands for which value; a failed clean leaves it untouched.
core::Result<FileCleanResult> clean_file(const std::filesystem::path& path, core::Sensitivity sensitivity,
                                         core::RedactionMode mode,
                                         std::span<const core::CustomPattern> custom_patterns,
                                         const FileCleaners& cleaners, Placeholders* placeholders = nullptr);

}  // namespace quillet
