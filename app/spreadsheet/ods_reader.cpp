/*
 * Opens an ODS file as a Workbook by unpacking content.xml, parsing all its tables at once and
 * keeping them in memory. Archive and parse errors stop open_ods, whereas a sheet whose own range
 * failed stays listed and gives its error from sheet_range.
 */
#include "app/spreadsheet/ods_reader.hpp"

#include "app/spreadsheet/ods_content.hpp"
#include "app/package/zip_archive.hpp"

namespace quillet {
namespace {

class OdsWorkbook final : public Workbook {
 public:
  explicit OdsWorkbook(std::vector<OdsSheet> sheets) : sheets_(std::move(sheets)) {
    // Reads the member, as the parameter has been moved from. Names and sheets share one index.
    for (const OdsSheet& sheet : sheets_) names_.push_back(sheet.name);
  }

  const std::vector<std::string>& sheet_names() const override { return names_; }

  core::Result<SheetRange> sheet_range(std::size_t index) override {
    if (index >= sheets_.size()) return core::make_error("no sheet " + std::to_string(index));
    return sheets_[index].range;
  }

 private:
  std::vector<OdsSheet> sheets_;
  std::vector<std::string> names_;
};

}  // namespace

core::Result<std::unique_ptr<Workbook>> open_ods(std::string bytes) {
  auto archive = ZipArchive::open_bytes(std::move(bytes));
  if (!archive.ok()) return core::make_error(archive.error());
  auto content = archive->read("content.xml");
  if (!content.ok()) return core::make_error(content.error());
  auto sheets = read_ods_content(*content);
  if (!sheets.ok()) return core::make_error(sheets.error());
  return std::unique_ptr<Workbook>(std::make_unique<OdsWorkbook>(std::move(sheets).value()));
}

}  // namespace quillet
