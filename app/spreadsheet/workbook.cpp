/*
 * Opens a workbook from bytes in a known format or from a file on disk. The path overload reads
 * the file whole, picks a format from the extension or by trying the readers in turn, and hands
 * the bytes to the other overload, which calls that format's reader.
 */
#include "app/spreadsheet/workbook.hpp"

#include "app/io/file_io.hpp"
#include "app/spreadsheet/ods_reader.hpp"
#include "app/spreadsheet/xls_reader.hpp"
#include "app/spreadsheet/xlsb_reader.hpp"
#include "app/spreadsheet/xlsx_reader.hpp"

namespace quillet {

core::Result<std::unique_ptr<Workbook>> open_workbook(std::string bytes, WorkbookFormat format) {
  switch (format) {
    case WorkbookFormat::XLS: return open_xls(std::move(bytes));
    case WorkbookFormat::XLSX: return open_xlsx(std::move(bytes));
    case WorkbookFormat::XLSB: return open_xlsb(std::move(bytes));
    case WorkbookFormat::ODS: return open_ods(std::move(bytes));
  }
  return core::make_error("unknown workbook format");
}

core::Result<std::unique_ptr<Workbook>> open_workbook(const std::filesystem::path& path) {
  auto bytes = read_file_bytes(path, MAX_DOCUMENT_FILE_BYTES);
  if (!bytes.ok()) return core::make_error(bytes.error());

  // The extension as written: only an exact match skips detection.
  const std::string name = path.filename().native();
  const auto dot = name.rfind('.');
  // The text after the last dot counts: "a.b.xlsx" gives "xlsx". A name with no dot, or with only
  // a leading one such as ".xls", gives an empty extension and goes to detection.
  const std::string extension = dot == std::string::npos || dot == 0 ? "" : name.substr(dot + 1);
  if (extension == "xls") return open_workbook(std::move(bytes).value(), WorkbookFormat::XLS);
  if (extension == "xlsx" || extension == "xlsm") return open_workbook(std::move(bytes).value(), WorkbookFormat::XLSX);
  if (extension == "xlsb") return open_workbook(std::move(bytes).value(), WorkbookFormat::XLSB);
  if (extension == "ods") return open_workbook(std::move(bytes).value(), WorkbookFormat::ODS);

  for (const WorkbookFormat format : {WorkbookFormat::XLS, WorkbookFormat::XLSX, WorkbookFormat::XLSB,
                                      WorkbookFormat::ODS}) {
    // Each attempt gets its own copy, since the call consumes the string it is given and a later
    // attempt needs the bytes intact.
    auto workbook = open_workbook(*bytes, format);
    if (workbook.ok()) return workbook;
  }
  return core::make_error("Cannot detect file format");
}

}  // namespace quillet
