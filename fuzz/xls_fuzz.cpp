// The legacy XLS reader, then every sheet laid out as text. An input that
// starts with the compound-file signature, or with the BOF record of an
// Excel 2.x-4.0 worksheet, is read as a whole file; any other input is the
// Workbook stream itself, wrapped in a compound file here, so that most
// mutations land in the BIFF records rather than in the container's sector
// tables.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "../tests/support/compound_file_builder.hpp"
#include "app/spreadsheet/biff_stream_reader.hpp"
#include "app/spreadsheet/sheet_text.hpp"
#include "app/spreadsheet/xls_reader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  if (!bytes.starts_with("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") && !quillet::is_biff_stream(bytes)) {
    bytes = quillet::testing_files::compound_file(std::move(bytes));
  }
  auto workbook = quillet::open_xls(std::move(bytes));
  if (!workbook.ok()) return 0;
  // A small text budget: repeat counts may describe far more cells than the input holds.
  (void)quillet::workbook_text(**workbook, std::size_t{1} << 20);
  return 0;
}
