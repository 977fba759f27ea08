#include "app/document_clean/clean_docx.hpp"

#include "app/document_clean/document_text_rewrite.hpp"
#include "app/package/package_rewrite.hpp"
#include "app/document_clean/text_cleaner.hpp"
#include "app/io/file_io.hpp"
#include "app/package/zip_archive.hpp"

namespace quillet {
namespace {

constexpr std::string_view MAIN_DOCUMENT = "word/document.xml";

}  // namespace

core::Result<CleanedDocument> clean_docx(const std::filesystem::path& path, core::Sensitivity sensitivity,
                                     core::RedactionMode mode,
                                     std::span<const core::CustomPattern> custom_patterns) {
  auto bytes = read_file_bytes(path);
  if (!bytes.ok()) return core::make_error("couldn't read DOCX: " + bytes.error());
  auto archive = ZipArchive::open_bytes(std::move(bytes).value());
  if (!archive.ok()) return core::make_error("couldn't parse DOCX: " + archive.error());
  if (!archive->find(MAIN_DOCUMENT)) {
    return core::make_error("couldn't parse DOCX: the package has no " + std::string(MAIN_DOCUMENT));
  }

  TextCleaner cleaner(sensitivity, mode, custom_patterns);
  const EntryRewriteFor rewrite_for = [&cleaner](std::string_view name) -> EntryRewrite {
    if (name != MAIN_DOCUMENT) return {};
    return [&cleaner](std::string_view xml) { return rewrite_document_text(xml, cleaner); };
  };
  auto package = rewrite_package(*archive, rewrite_for,
                                 PackageMessages{.read_entry = "couldn't parse DOCX: ",
                                                 .rewrite = "couldn't parse DOCX: ",
                                                 .write = "couldn't rebuild DOCX: "});
  if (!package.ok()) return core::make_error(package.error());
  return CleanedDocument{std::move(package).value(), cleaner.findings_count(), cleaner.leak_score(), {}};
}

}  // namespace quillet
