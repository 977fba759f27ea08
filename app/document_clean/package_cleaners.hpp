// The DOCX and XLSX cleaners on a package already open, for the document
// itself and for the documents embedded in it: one TextCleaner for all of
// them, so that one value has one placeholder throughout.
#pragma once

#include <string_view>
#include <variant>

#include "app/document_clean/text_cleaner.hpp"
#include "app/io/byte_sink.hpp"
#include "app/package/package_rewrite.hpp"
#include "app/package/zip_archive.hpp"
#include "quillet/core/result.hpp"

namespace quillet {

// `depth` counts the documents this one is embedded in (0: the file itself).
core::Result<std::monostate> clean_word_package(const ZipArchive& archive, TextCleaner& cleaner, int depth,
                                                ByteSink& out);
core::Result<std::monostate> clean_workbook_package(const ZipArchive& archive, TextCleaner& cleaner, int depth,
                                                    ByteSink& out);

// An embedded document's failures go without a prefix of their own: the
// outer document's names the step and the entry.
inline const PackageMessages EMBEDDED_MESSAGES{};

// The rewrite of an embedded document's entry (cleaned as a package of its
// own kind), or nothing when the entry is not one.
EntryRewrite embedded_package_rewrite(std::string_view name, TextCleaner& cleaner, int depth);

}  // namespace quillet
