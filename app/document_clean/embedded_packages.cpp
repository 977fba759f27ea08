/*
 * Picks out, by folder and extension, the entries of an outer package that are Word documents or
 * workbooks themselves, and builds the rewrite that cleans one. The rewrite opens the entry's
 * bytes as an archive, runs the matching package cleaner into a string and returns that. The depth
 * it hands on grows by one per level and is checked before anything is opened.
 */
#include "app/document_clean/embedded_packages.hpp"

#include <filesystem>
#include <string>

#include "app/document_clean/package_cleaners.hpp"
#include "app/io/file_name.hpp"

namespace quillet {

EmbeddedPackage embedded_package(std::string_view name) {
  const bool embedded = name.starts_with("word/embeddings/") || name.starts_with("xl/embeddings/") ||
                        name.starts_with("ppt/embeddings/");
  // A document Word reads into the body (w:altChunk) sits beside the main one.
  const bool chunk = name.starts_with("word/") && name.find('/', 5) == std::string_view::npos;
  if (!embedded && !chunk) return EmbeddedPackage::None;
  const std::string extension = lower_case_extension(std::filesystem::path(name));
  if (extension == "docx" || extension == "docm") return EmbeddedPackage::Word;
  if (extension == "xlsx" || extension == "xlsm") return EmbeddedPackage::Workbook;
  return EmbeddedPackage::None;
}

EntryRewrite embedded_package_rewrite(std::string_view name, TextCleaner& cleaner, int depth) {
  const EmbeddedPackage kind = embedded_package(name);
  if (kind == EmbeddedPackage::None) return {};
  // The name is copied since its characters may be gone when the rewrite runs; the cleaner is only
  // referenced and must outlive it.
  return [kind, name = std::string(name), &cleaner, depth](std::string_view content) -> core::Result<std::string> {
    const std::string where = "the embedded " + name + ": ";
    // With a limit of 2, a rewrite built at depth 1 still cleans its package, as depth 2; one
    // built at depth 2 fails.
    if (depth + 1 > MAX_EMBEDDING_DEPTH) return core::make_error(where + "documents are embedded too deep");
    auto archive = ZipArchive::open_bytes(std::string(content), MAX_EMBEDDED_PACKAGE_BYTES);
    if (!archive.ok()) return core::make_error(where + archive.error());
    StringSink inner;
    auto cleaned = kind == EmbeddedPackage::Word ? clean_word_package(*archive, cleaner, depth + 1, inner)
                                                 : clean_workbook_package(*archive, cleaner, depth + 1, inner);
    if (!cleaned.ok()) return core::make_error(where + cleaned.error());
    return inner.take();
  };
}

}  // namespace quillet
