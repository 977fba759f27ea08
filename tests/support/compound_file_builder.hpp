// Builds small OLE2 compound files for tests: one stream named "Workbook"
// in 512-byte sectors, the FAT in the sectors before it.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace quillet::testing_files {

inline void put16(std::string& bytes, std::size_t at, std::uint16_t value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>(value >> 8);
}

inline void put32(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Layout: header, FAT (sector 0), directory (sector 1), the stream from
// sector 2 on. Streams below 4096 bytes are padded up to it, so the
// stream is never in the mini stream; the BIFF reader stops at its EOF.
inline std::string compound_file(std::string stream) {
  if (stream.size() < 4096) stream.resize(4096, '\0');
  const std::size_t stream_sectors = (stream.size() + 511) / 512;
  std::string bytes(512 * (3 + stream_sectors), '\0');
  std::memcpy(bytes.data(), "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  bytes[0x1A] = 0x3E;  // minor version
  bytes[0x1C] = 0x03;  // major version 3
  bytes[0x1E] = 0x09;  // 512-byte sectors
  bytes[0x20] = 0x06;  // 64-byte mini sectors
  put32(bytes, 0x2C, 1);           // one FAT sector
  put32(bytes, 0x30, 1);           // directory at sector 1
  put32(bytes, 0x38, 4096);        // mini stream cutoff
  put32(bytes, 0x3C, 0xFFFFFFFE);  // no mini FAT
  put32(bytes, 0x44, 0xFFFFFFFE);  // no DIFAT sectors
  put32(bytes, 0x4C, 0);           // the FAT is sector 0
  for (int i = 1; i < 109; ++i) put32(bytes, 0x4C + 4 * i, 0xFFFFFFFF);

  const std::size_t fat = 512;
  for (int i = 0; i < 128; ++i) put32(bytes, fat + 4 * i, 0xFFFFFFFF);
  put32(bytes, fat + 0, 0xFFFFFFFD);  // the FAT itself
  put32(bytes, fat + 4, 0xFFFFFFFE);  // the directory: one sector
  for (std::size_t i = 0; i < stream_sectors; ++i) {
    put32(bytes, fat + 4 * (2 + i), i + 1 < stream_sectors ? static_cast<std::uint32_t>(3 + i) : 0xFFFFFFFE);
  }

  const auto entry = [&](std::size_t at, const char* name, std::uint8_t type, std::uint32_t start,
                         std::uint32_t size) {
    std::size_t length = 0;
    for (; name[length] != '\0'; ++length) bytes[at + 2 * length] = name[length];
    bytes[at + 0x40] = static_cast<char>(2 * (length + 1));
    bytes[at + 0x42] = static_cast<char>(type);
    put32(bytes, at + 0x74, start);
    put32(bytes, at + 0x78, size);
  };
  const std::size_t directory = 512 * 2;
  entry(directory, "Root Entry", 5, 0xFFFFFFFE, 0);
  entry(directory + 128, "Workbook", 2, 2, static_cast<std::uint32_t>(stream.size()));
  bytes.replace(512 * 3, stream.size(), stream);
  return bytes;
}

}  // namespace quillet::testing_files
