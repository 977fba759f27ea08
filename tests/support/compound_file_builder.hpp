// Builds OLE2 compound files for tests and benchmarks: version 3, 512-byte
// sectors, streams in the root storage (one workbook stream, "Workbook" or
// "Book" for Excel 5/95, or any others). Layout: the header, the FAT
// sectors, the directory sectors, then the streams, so streams below 109
// FAT sectors (about 7 MB) fit without DIFAT sectors.
#pragma once

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace quillet::testing_files {

inline void put16(std::string& bytes, std::size_t at, std::uint16_t value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>(value >> 8);
}

inline void put32(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Each stream below 4096 bytes is padded up to it, so no stream is in the
// mini stream; the BIFF reader stops at the workbook's EOF record. The
// streams are the root storage's children, in the order given.
inline std::string compound_file_of(std::vector<std::pair<std::string, std::string>> streams) {
  constexpr std::size_t SECTOR = 512;
  constexpr std::uint32_t FREE = 0xFFFFFFFF, END_OF_CHAIN = 0xFFFFFFFE, FAT_SECTOR = 0xFFFFFFFD;
  std::size_t stream_sectors = 0;
  for (auto& [name, stream] : streams) {
    if (stream.size() < 4096) stream.resize(4096, '\0');
    stream_sectors += (stream.size() + SECTOR - 1) / SECTOR;
  }
  const std::size_t directory_sectors = (streams.size() + 1 + 3) / 4;
  std::size_t fat_sectors = 1;
  while (fat_sectors * (SECTOR / 4) < fat_sectors + directory_sectors + stream_sectors) ++fat_sectors;
  if (fat_sectors > 109) throw std::length_error("streams too large for the test compound file");
  const std::size_t first_directory_sector = fat_sectors;

  std::string bytes(SECTOR * (1 + fat_sectors + directory_sectors + stream_sectors), '\0');
  std::memcpy(bytes.data(), "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  put16(bytes, 0x18, 0x003E);  // minor version
  put16(bytes, 0x1A, 0x0003);  // major version 3
  put16(bytes, 0x1C, 0xFFFE);  // byte order: little-endian
  put16(bytes, 0x1E, 9);       // 512-byte sectors
  put16(bytes, 0x20, 6);       // 64-byte mini sectors
  put32(bytes, 0x2C, static_cast<std::uint32_t>(fat_sectors));
  put32(bytes, 0x30, static_cast<std::uint32_t>(first_directory_sector));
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
  // A chain of `count` sectors from `first`.
  const auto chain = [&](std::size_t first, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      put32(bytes, fat + 4 * (first + i), i + 1 < count ? static_cast<std::uint32_t>(first + i + 1) : END_OF_CHAIN);
    }
  };
  chain(first_directory_sector, directory_sectors);

  const std::size_t directory = sector(first_directory_sector);
  const auto entry = [&](std::size_t index, const std::string& name, std::uint8_t type, std::uint32_t start,
                         std::uint32_t size) {
    const std::size_t at = directory + 128 * index;
    for (std::size_t i = 0; i < name.size(); ++i) bytes[at + 2 * i] = name[i];
    bytes[at + 0x40] = static_cast<char>(2 * (name.size() + 1));
    bytes[at + 0x42] = static_cast<char>(type);
    bytes[at + 0x43] = 1;           // black
    put32(bytes, at + 0x44, FREE);  // no left sibling
    put32(bytes, at + 0x48, FREE);  // no right sibling
    put32(bytes, at + 0x4C, FREE);  // no child
    put32(bytes, at + 0x74, start);
    put32(bytes, at + 0x78, size);
  };
  entry(0, "Root Entry", 5, END_OF_CHAIN, 0);
  for (std::size_t index = streams.size() + 1; index < 4 * directory_sectors; ++index) {
    for (const std::size_t link : {std::size_t{0x44}, std::size_t{0x48}, std::size_t{0x4C}}) {
      put32(bytes, directory + 128 * index + link, FREE);
    }
  }
  std::size_t next = first_directory_sector + directory_sectors;
  for (std::size_t index = 0; index < streams.size(); ++index) {
    const auto& [name, stream] = streams[index];
    const std::size_t count = (stream.size() + SECTOR - 1) / SECTOR;
    entry(index + 1, name, 2, static_cast<std::uint32_t>(next), static_cast<std::uint32_t>(stream.size()));
    // The root's children as a chain of right siblings.
    if (index + 1 < streams.size()) put32(bytes, directory + 128 * (index + 1) + 0x48, static_cast<std::uint32_t>(index + 2));
    chain(next, count);
    bytes.replace(sector(next), stream.size(), stream);
    next += count;
  }
  if (!streams.empty()) put32(bytes, directory + 0x4C, 1);  // the root's child
  return bytes;
}

// One workbook stream: "Workbook" for Excel 97 and later, "Book" for Excel 5 and 95.
inline std::string compound_file(std::string stream, const char* stream_name = "Workbook") {
  return compound_file_of({{stream_name, std::move(stream)}});
}

}  // namespace quillet::testing_files
