// Builds OLE2 compound files for tests and benchmarks: version 3, 512-byte
// sectors, one workbook stream ("Workbook", or "Book" for Excel 5/95). Layout: the header, the FAT
// sectors, one directory sector, then the stream, so a workbook below
// 109 FAT sectors (about 7 MB) fits without DIFAT sectors.
#pragma once

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

namespace quillet::testing_files {

inline void put16(std::string& bytes, std::size_t at, std::uint16_t value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>(value >> 8);
}

inline void put32(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Streams below 4096 bytes are padded up to it, so the stream is never in
// the mini stream; the BIFF reader stops at the workbook's EOF record.
// `stream_name` is "Workbook" for Excel 97 and later, "Book" for Excel 5 and 95.
inline std::string compound_file(std::string stream, const char* stream_name = "Workbook") {
  constexpr std::size_t SECTOR = 512;
  constexpr std::uint32_t FREE = 0xFFFFFFFF, END_OF_CHAIN = 0xFFFFFFFE, FAT_SECTOR = 0xFFFFFFFD;
  if (stream.size() < 4096) stream.resize(4096, '\0');
  const std::size_t stream_sectors = (stream.size() + SECTOR - 1) / SECTOR;
  std::size_t fat_sectors = 1;
  while (fat_sectors * (SECTOR / 4) < fat_sectors + 1 + stream_sectors) ++fat_sectors;
  if (fat_sectors > 109) throw std::length_error("stream too large for the test compound file");
  const std::size_t directory_sector = fat_sectors;
  const std::size_t first_stream_sector = fat_sectors + 1;

  std::string bytes(SECTOR * (1 + first_stream_sector + stream_sectors), '\0');
  std::memcpy(bytes.data(), "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  put16(bytes, 0x18, 0x003E);  // minor version
  put16(bytes, 0x1A, 0x0003);  // major version 3
  put16(bytes, 0x1C, 0xFFFE);  // byte order: little-endian
  put16(bytes, 0x1E, 9);       // 512-byte sectors
  put16(bytes, 0x20, 6);       // 64-byte mini sectors
  put32(bytes, 0x2C, static_cast<std::uint32_t>(fat_sectors));
  put32(bytes, 0x30, static_cast<std::uint32_t>(directory_sector));
  put32(bytes, 0x38, 4096);          // mini stream cutoff
  put32(bytes, 0x3C, END_OF_CHAIN);  // no mini FAT
  put32(bytes, 0x44, END_OF_CHAIN);  // no DIFAT sectors
  for (std::size_t i = 0; i < 109; ++i) {
    put32(bytes, 0x4C + 4 * i, i < fat_sectors ? static_cast<std::uint32_t>(i) : FREE);
  }

  // Sector n starts at byte 512 * (n + 1).
  const auto sector = [&](std::size_t n) { return SECTOR * (n + 1); };
  const std::size_t fat = sector(0);
  for (std::size_t i = 0; i < fat_sectors * (SECTOR / 4); ++i) put32(bytes, fat + 4 * i, FREE);
  for (std::size_t i = 0; i < fat_sectors; ++i) put32(bytes, fat + 4 * i, FAT_SECTOR);
  put32(bytes, fat + 4 * directory_sector, END_OF_CHAIN);
  for (std::size_t i = 0; i < stream_sectors; ++i) {
    const std::size_t at = first_stream_sector + i;
    put32(bytes, fat + 4 * at, i + 1 < stream_sectors ? static_cast<std::uint32_t>(at + 1) : END_OF_CHAIN);
  }

  const auto entry = [&](std::size_t at, const char* name, std::uint8_t type, std::uint32_t start,
                         std::uint32_t size) {
    std::size_t length = 0;
    for (; name[length] != '\0'; ++length) bytes[at + 2 * length] = name[length];
    bytes[at + 0x40] = static_cast<char>(2 * (length + 1));
    bytes[at + 0x42] = static_cast<char>(type);
    put32(bytes, at + 0x44, FREE);  // no left sibling
    put32(bytes, at + 0x48, FREE);  // no right sibling
    put32(bytes, at + 0x4C, FREE);  // no child
    put32(bytes, at + 0x74, start);
    put32(bytes, at + 0x78, size);
  };
  const std::size_t directory = sector(directory_sector);
  entry(directory, "Root Entry", 5, END_OF_CHAIN, 0);
  put32(bytes, directory + 0x4C, 1);  // the root's child: the workbook
  entry(directory + 128, stream_name, 2, static_cast<std::uint32_t>(first_stream_sector),
        static_cast<std::uint32_t>(stream.size()));
  bytes.replace(sector(first_stream_sector), stream.size(), stream);
  return bytes;
}

}  // namespace quillet::testing_files
