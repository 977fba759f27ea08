// The ODS reader on the bytes of content.xml (the package around it is
// libzip's business): every table, then each sheet laid out as text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/spreadsheet/ods_content.hpp"
#include "app/spreadsheet/sheet_text.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto sheets = quillet::read_ods_content(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!sheets.ok()) return 0;
  for (const quillet::OdsSheet& sheet : *sheets) {
    if (!sheet.range.ok()) continue;
    std::string text;
    // A small text budget: repeat counts may describe far more cells than the input holds.
    (void)quillet::append_range_text(text, *sheet.range, std::size_t{1} << 20);
  }
  return 0;
}
