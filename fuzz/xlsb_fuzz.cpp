// The XLSB reader. A package's ZIP layer would turn most mutations into
// "Not a zip archive", so the input carries only the record parts, joined
// by PART_SEPARATOR in the order of PART_NAMES; the target packs them with
// fixed relationships into a ZIP and opens that, then lays every sheet out.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/package/zip_writer.hpp"
#include "app/spreadsheet/sheet_text.hpp"
#include "app/spreadsheet/xlsb_reader.hpp"

namespace {

constexpr std::string_view PART_SEPARATOR = "\n--part--\n";
constexpr std::array<std::string_view, 5> PART_NAMES = {"xl/workbook.bin", "xl/sharedStrings.bin", "xl/styles.bin",
                                                        "xl/worksheets/sheet1.bin", "xl/worksheets/sheet2.bin"};

constexpr std::string_view CONTENT_TYPES =
    R"(<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="bin" ContentType="application/vnd.ms-excel.sheet.binary.macroEnabled.main"/></Types>)";
constexpr std::string_view ROOT_RELS =
    R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.bin"/></Relationships>)";
constexpr std::string_view WORKBOOK_RELS =
    R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.bin"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet2.bin"/><Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.bin"/><Relationship Id="rId4" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.bin"/></Relationships>)";

std::string package(std::string_view input) {
  auto writer = quillet::ZipWriter::create();
  const quillet::ZipEntryOptions stored{.compression_method = 0};
  (void)writer->add("[Content_Types].xml", std::string(CONTENT_TYPES), stored);
  (void)writer->add("_rels/.rels", std::string(ROOT_RELS), stored);
  (void)writer->add("xl/_rels/workbook.bin.rels", std::string(WORKBOOK_RELS), stored);
  for (std::string_view name : PART_NAMES) {
    const std::size_t end = input.find(PART_SEPARATOR);
    (void)writer->add(name, std::string(input.substr(0, end)), stored);
    input = end == std::string_view::npos ? std::string_view() : input.substr(end + PART_SEPARATOR.size());
  }
  auto bytes = writer->finish();
  return bytes.ok() ? std::move(*bytes) : std::string();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto workbook = quillet::open_xlsb(package(std::string_view(reinterpret_cast<const char*>(data), size)));
  if (!workbook.ok()) return 0;
  // A small text budget: a damaged dimension may describe far more cells than the input holds.
  (void)quillet::workbook_text(**workbook, std::size_t{1} << 20);
  return 0;
}
