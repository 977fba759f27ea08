#include "app/document_clean/clean_xlsx.hpp"

#include "app/package/package_rewrite.hpp"
#include "app/document_clean/sheet_text_rewrite.hpp"
#include "app/document_clean/text_cleaner.hpp"
#include "app/io/file_io.hpp"
#include "app/package/zip_archive.hpp"

namespace quillet {
namespace {

constexpr std::string_view SHARED_STRINGS = "xl/sharedStrings.xml";
constexpr std::string_view WORKSHEETS = "xl/worksheets/";

// Names compare byte for byte: "XL/Worksheets/a.XML" is copied as it is.
bool holds_cell_text(std::string_view name) {
  if (name == SHARED_STRINGS) return true;
  return name.starts_with(WORKSHEETS) && name.ends_with(".xml");
}

}  // namespace

core::Result<CleanedDocument> clean_xlsx(const std::filesystem::path& path, core::Sensitivity sensitivity,
                                     core::RedactionMode mode,
                                     std::span<const core::CustomPattern> custom_patterns) {
  auto bytes = read_file_bytes(path);
  if (!bytes.ok()) return core::make_error("couldn't read spreadsheet: " + bytes.error());
  auto archive = ZipArchive::open_bytes(std::move(bytes).value());
  if (!archive.ok()) return core::make_error("couldn't open spreadsheet: " + archive.error());

  TextCleaner cleaner(sensitivity, mode, custom_patterns);
  const EntryRewriteFor rewrite_for = [&cleaner](std::string_view name) -> EntryRewrite {
    if (!holds_cell_text(name)) return {};
    return [&cleaner](std::string_view xml) { return rewrite_sheet_text(xml, cleaner); };
  };
  auto package = rewrite_package(*archive, rewrite_for,
                                 PackageMessages{.read_entry = "couldn't read spreadsheet: ",
                                                 .rewrite = "couldn't parse spreadsheet XML: ",
                                                 .write = "couldn't rebuild spreadsheet: "});
  if (!package.ok()) return core::make_error(package.error());
  return CleanedDocument{std::move(package).value(), cleaner.findings_count(), cleaner.leak_score(), {}};
}

}  // namespace quillet
