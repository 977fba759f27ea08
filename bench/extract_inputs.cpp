#include "extract_inputs.hpp"

#include <zip.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

namespace quillet::bench {
namespace {

std::string cell_text(std::size_t row, std::size_t column) {
  return "row " + std::to_string(row) + " col " + std::to_string(column) + " user" + std::to_string(row) +
         "@example.com";
}

double cell_number(std::size_t row, std::size_t column) { return static_cast<double>(row * 31 + column) / 4; }

void put16(std::string& out, std::uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}
void put32(std::string& out, std::uint32_t value) {
  put16(out, static_cast<std::uint16_t>(value & 0xFFFF));
  put16(out, static_cast<std::uint16_t>(value >> 16));
}
void put_double(std::string& out, double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  put32(out, static_cast<std::uint32_t>(bits));
  put32(out, static_cast<std::uint32_t>(bits >> 32));
}
void record(std::string& out, std::uint16_t type, const std::string& data) {
  put16(out, type);
  put16(out, static_cast<std::uint16_t>(data.size()));
  out += data;
}
std::string bof(std::uint16_t type) {
  std::string data;
  put16(data, 0x0600);
  put16(data, type);
  data.append(12, '\0');
  return data;
}

// The BIFF8 workbook stream: globals with one sheet and the shared
// strings (split into CONTINUE records at string boundaries), then the sheet.
std::string workbook_stream(std::size_t rows, std::size_t columns) {
  std::vector<std::string> strings;
  for (std::size_t row = 0; row < rows; ++row) {
    for (std::size_t column = 0; column < columns; column += 2) strings.push_back(cell_text(row, column));
  }
  std::string globals;
  record(globals, 0x0809, bof(0x0005));
  std::string sheet_name = "Data";
  std::string boundsheet;
  put32(boundsheet, 0);  // patched below
  put16(boundsheet, 0);
  boundsheet += static_cast<char>(sheet_name.size());
  boundsheet += '\0';
  boundsheet += sheet_name;
  const std::size_t boundsheet_at = globals.size() + 4;
  record(globals, 0x0085, boundsheet);

  std::string sst;
  put32(sst, static_cast<std::uint32_t>(strings.size()));
  put32(sst, static_cast<std::uint32_t>(strings.size()));
  std::uint16_t type = 0x00FC;
  for (const std::string& text : strings) {
    if (sst.size() + 3 + text.size() > 8224) {
      record(globals, type, sst);
      sst.clear();
      type = 0x003C;
    }
    put16(sst, static_cast<std::uint16_t>(text.size()));
    sst += '\0';
    sst += text;
  }
  record(globals, type, sst);
  record(globals, 0x000A, "");

  std::string stream = globals;
  const auto offset = static_cast<std::uint32_t>(stream.size());
  for (int i = 0; i < 4; ++i) stream[boundsheet_at + i] = static_cast<char>((offset >> (8 * i)) & 0xFF);
  record(stream, 0x0809, bof(0x0010));
  std::uint32_t next_string = 0;
  for (std::size_t row = 0; row < rows; ++row) {
    for (std::size_t column = 0; column < columns; ++column) {
      std::string data;
      put16(data, static_cast<std::uint16_t>(row));
      put16(data, static_cast<std::uint16_t>(column));
      put16(data, 0);
      if (column % 2 == 0) {
        put32(data, next_string++);
        record(stream, 0x00FD, data);
      } else {
        put_double(data, cell_number(row, column));
        record(stream, 0x0203, data);
      }
    }
  }
  record(stream, 0x000A, "");
  return stream;
}

// A version 3 compound file holding one stream named "Workbook".
std::string compound_file(const std::string& stream) {
  constexpr std::size_t SECTOR = 512;
  const std::size_t stream_sectors = (stream.size() + SECTOR - 1) / SECTOR;
  const std::size_t fat_entries_needed = stream_sectors + 1 + 8;  // stream, directory, FAT (estimate)
  const std::size_t fat_sectors = (fat_entries_needed + 127) / 128 + 1;
  if (fat_sectors > 109) throw std::runtime_error("workbook too large for the benchmark's writer");
  const std::size_t directory_sector = fat_sectors;
  const std::size_t first_stream_sector = fat_sectors + 1;

  std::string header(SECTOR, '\0');
  std::memcpy(header.data(), "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  header[0x18] = 0x3E;
  header[0x1A] = 0x03;
  header[0x1C] = static_cast<char>(0xFE);
  header[0x1D] = static_cast<char>(0xFF);
  header[0x1E] = 0x09;
  header[0x20] = 0x06;
  std::string tail;
  put32(tail, static_cast<std::uint32_t>(fat_sectors));
  put32(tail, static_cast<std::uint32_t>(directory_sector));
  put32(tail, 0);
  put32(tail, 4096);
  put32(tail, 0xFFFFFFFE);
  put32(tail, 0);
  put32(tail, 0xFFFFFFFE);
  put32(tail, 0);
  for (std::size_t i = 0; i < 109; ++i) put32(tail, i < fat_sectors ? static_cast<std::uint32_t>(i) : 0xFFFFFFFF);
  header.replace(0x2C, tail.size(), tail);

  std::string fat;
  for (std::size_t i = 0; i < fat_sectors; ++i) put32(fat, 0xFFFFFFFD);
  put32(fat, 0xFFFFFFFE);  // directory
  for (std::size_t i = 0; i < stream_sectors; ++i) {
    put32(fat, i + 1 < stream_sectors ? static_cast<std::uint32_t>(first_stream_sector + i + 1) : 0xFFFFFFFE);
  }
  fat.resize(fat_sectors * SECTOR, '\xFF');

  std::string directory(SECTOR, '\0');
  const auto entry = [&](std::size_t at, const std::string& name, char type, std::uint32_t start,
                         std::uint32_t size) {
    for (std::size_t i = 0; i < name.size(); ++i) directory[at + 2 * i] = name[i];
    directory[at + 0x40] = static_cast<char>(2 * (name.size() + 1));
    directory[at + 0x42] = type;
    for (std::size_t field : {0x44, 0x48, 0x4C}) {
      for (int i = 0; i < 4; ++i) directory[at + field + i] = '\xFF';
    }
    std::string numbers;
    put32(numbers, start);
    put32(numbers, size);
    directory.replace(at + 0x74, numbers.size(), numbers);
  };
  entry(0, "Root Entry", 5, 0xFFFFFFFE, 0);
  entry(128, "Workbook", 2, static_cast<std::uint32_t>(first_stream_sector), static_cast<std::uint32_t>(stream.size()));
  directory[0x4C] = 1;  // the root's child: entry 1
  directory[0x4D] = directory[0x4E] = directory[0x4F] = 0;

  std::string body = stream;
  body.resize(stream_sectors * SECTOR, '\0');
  return header + fat + directory + body;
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

std::string make_xls(std::size_t rows, std::size_t columns) { return compound_file(workbook_stream(rows, columns)); }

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
