#include "extract_inputs.hpp"

#include <zip.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include "tests/support/biff_builder.hpp"
#include "tests/support/compound_file_builder.hpp"

namespace quillet::bench {
namespace {

std::string cell_text(std::size_t row, std::size_t column) {
  return "row " + std::to_string(row) + " col " + std::to_string(column) + " user" + std::to_string(row) +
         "@example.com";
}

double cell_number(std::size_t row, std::size_t column) { return static_cast<double>(row * 31 + column) / 4; }

// The BIFF8 workbook stream: globals with one sheet and the shared
// strings (split into CONTINUE records at string boundaries), then the sheet.
std::string workbook_stream(std::size_t rows, std::size_t columns) {
  using testing_files::Data;
  using testing_files::record;
  std::vector<std::string> strings;
  for (std::size_t row = 0; row < rows; ++row) {
    for (std::size_t column = 0; column < columns; column += 2) strings.push_back(cell_text(row, column));
  }
  std::string globals;
  record(globals, biff8::BOF, testing_files::bof(biff8::GLOBALS));
  const std::string sheet_name = "Data";
  const std::size_t boundsheet_at = globals.size() + 4;
  record(globals, biff8::BOUNDSHEET,
         Data().u32(0).u16(0).u8(static_cast<std::uint8_t>(sheet_name.size())).u8(0).raw(sheet_name));  // offset patched below

  Data sst = Data().u32(static_cast<std::uint32_t>(strings.size())).u32(static_cast<std::uint32_t>(strings.size()));
  std::uint16_t type = biff8::SST;
  for (const std::string& text : strings) {
    if (sst.bytes.size() + 3 + text.size() > 8224) {
      record(globals, type, sst);
      sst = Data();
      type = biff8::CONTINUE;
    }
    sst.u16(static_cast<std::uint16_t>(text.size())).u8(0).raw(text);
  }
  record(globals, type, sst);
  record(globals, biff8::END, Data());

  std::string stream = globals;
  testing_files::put32(stream, boundsheet_at, static_cast<std::uint32_t>(stream.size()));
  record(stream, biff8::BOF, testing_files::bof(biff8::WORKSHEET));
  std::uint32_t next_string = 0;
  for (std::size_t row = 0; row < rows; ++row) {
    for (std::size_t column = 0; column < columns; ++column) {
      Data cell = Data().cell(static_cast<std::uint16_t>(row), static_cast<std::uint16_t>(column));
      if (column % 2 == 0) {
        record(stream, biff8::LABELSST, cell.u32(next_string++));
      } else {
        record(stream, biff8::NUMBER, cell.f64(cell_number(row, column)));
      }
    }
  }
  record(stream, biff8::END, Data());
  return stream;
}

struct SourceFree {
  void operator()(zip_source_t* source) const { zip_source_free(source); }
};
struct ArchiveDiscard {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};

// A ZIP package in memory: libzip writes into a buffer source, which is
// kept alive past zip_close to be read back.
std::string zip_of(const std::string& mimetype, const std::string& content) {
  zip_error_t error;
  zip_error_init(&error);
  std::unique_ptr<zip_source_t, SourceFree> buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
  if (!buffer) throw std::runtime_error("zip_source_buffer_create");
  std::unique_ptr<zip_t, ArchiveDiscard> archive(zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error));
  if (!archive) throw std::runtime_error("zip_open_from_source");
  zip_source_keep(buffer.get());  // the archive holds a reference too
  for (const auto& [name, data] : {std::pair{"mimetype", &mimetype}, std::pair{"content.xml", &content}}) {
    zip_source_t* entry = zip_source_buffer(archive.get(), data->data(), data->size(), 0);
    if (entry == nullptr || zip_file_add(archive.get(), name, entry, ZIP_FL_ENC_UTF_8) < 0) {
      zip_source_free(entry);
      throw std::runtime_error("zip_file_add");
    }
  }
  if (zip_close(archive.get()) != 0) throw std::runtime_error("zip_close");
  archive.release();  // closed: nothing left to discard
  if (zip_source_open(buffer.get()) != 0) throw std::runtime_error("zip_source_open");
  zip_source_seek(buffer.get(), 0, SEEK_END);
  const zip_int64_t size = zip_source_tell(buffer.get());
  zip_source_seek(buffer.get(), 0, SEEK_SET);
  std::string out(static_cast<std::size_t>(size), '\0');
  zip_source_read(buffer.get(), out.data(), static_cast<zip_uint64_t>(size));
  zip_source_close(buffer.get());
  return out;
}

}  // namespace

std::string make_xls(std::size_t rows, std::size_t columns) {
  return testing_files::compound_file(workbook_stream(rows, columns));
}

std::string make_ods(std::size_t rows, std::size_t columns) {
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content "
      "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
      "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
      "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:spreadsheet>"
      "<table:table table:name=\"Data\">";
  for (std::size_t row = 0; row < rows; ++row) {
    xml += "<table:table-row>";
    for (std::size_t column = 0; column < columns; ++column) {
      if (column % 2 == 0) {
        xml += "<table:table-cell office:value-type=\"string\"><text:p>" + cell_text(row, column) +
               "</text:p></table:table-cell>";
      } else {
        const std::string value = std::to_string(cell_number(row, column));
        xml += "<table:table-cell office:value-type=\"float\" office:value=\"" + value + "\"><text:p>" + value +
               "</text:p></table:table-cell>";
      }
    }
    xml += "</table:table-row>";
  }
  xml += "</table:table></office:spreadsheet></office:body></office:document-content>";
  return zip_of("application/vnd.oasis.opendocument.spreadsheet", xml);
}

}  // namespace quillet::bench
