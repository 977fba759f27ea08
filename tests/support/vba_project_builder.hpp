// Macro projects (vbaProject.bin) for tests: compressed containers of the
// VBA scheme and compound files with a module list and modules.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/biff_builder.hpp"
#include "tests/support/compound_file_builder.hpp"

namespace quillet::testing_files {

// A container of the VBA scheme holding `text` as literals only (the
// scheme allows it), in chunks of 3,584 bytes.
inline std::string literal_container(std::string_view text) {
  std::string out = "\x01";
  for (std::size_t start = 0; start < text.size(); start += 3584) {
    const std::string_view piece = text.substr(start, 3584);
    std::string chunk;
    for (std::size_t i = 0; i < piece.size(); i += 8) {
      chunk += '\0';
      chunk += piece.substr(i, 8);
    }
    out += Data().u16(static_cast<std::uint16_t>(0xB000 | (chunk.size() - 1))).bytes + chunk;
  }
  return out;
}

// A container of `chunks` chunks, each a literal and one copy that fills
// the chunk: 6 bytes that unpack to 4,096.
inline std::string bomb_container(std::size_t chunks) {
  std::string out = "\x01";
  const std::string chunk = Data().u16(0xB000 | 3).u8(0x02).raw("a").u16(4092).bytes;
  for (std::size_t i = 0; i < chunks; ++i) out += chunk;
  return out;
}

// The records of a module list ("dir") before its modules.
inline std::string dir_start(std::string_view description = std::string(4200, 'd')) {
  std::string dir = Data().u16(0x0009).u32(4).u32(1).u16(2).bytes;  // the version: 6 bytes after its size
  dir += Data().u16(0x0005).u32(static_cast<std::uint32_t>(description.size())).raw(description).bytes;
  return dir;
}

// The records of one module whose source is `cache` bytes into `stream`.
inline std::string dir_module(std::string_view stream, std::uint32_t cache = 4096) {
  std::string dir;
  dir += Data().u16(0x0019).u32(static_cast<std::uint32_t>(stream.size())).raw(stream).bytes;
  dir += Data().u16(0x001A).u32(static_cast<std::uint32_t>(stream.size())).raw(stream).bytes;
  dir += Data().u16(0x0031).u32(4).u32(cache).bytes;
  dir += Data().u16(0x002B).u32(0).bytes;
  return dir;
}

inline std::string dir_end() { return Data().u16(0x0010).u32(0).bytes; }

// A module stream: `cache` bytes of compiled code, then the source.
inline std::string module_stream(std::string_view source, std::size_t cache = 4096) {
  return std::string(cache, '\x07') + literal_container(source);
}

// A project with one module ("Module1") whose source follows `cache` bytes
// of compiled code (`declared_cache` as its module list says). Its streams
// are longer than 4,096 bytes (a long description, a long cache) so that
// the test file keeps them out of its mini stream without padding them.
inline std::string vba_project(const std::string& source, std::size_t cache = 4096, std::size_t declared_cache = 4096) {
  std::string dir = dir_start();
  dir += Data().u16(0x0019).u32(7).raw("Module1").bytes;
  dir += Data().u16(0x001A).u32(7).raw("Module1").bytes;
  dir += Data().u16(0x0032).u32(14).raw(std::string_view("M\0o\0d\0u\0l\0e\0" "1\0", 14)).bytes;
  dir += Data().u16(0x0031).u32(4).u32(static_cast<std::uint32_t>(declared_cache)).bytes;
  dir += Data().u16(0x002B).u32(0).bytes;
  dir += dir_end();
  return compound_file_of({{"dir", literal_container(dir)}, {"Module1", module_stream(source, cache)}});
}

}  // namespace quillet::testing_files
