// Writing a ZIP archive into memory.
//
// Each entry is compressed as soon as it is added and only its compressed
// bytes are kept, so a package of gigabytes of zeros costs megabytes here,
// not gigabytes. Entries keep the name, compression method (stored or
// deflated) and Unix permission bits they are given; their time is the
// writer's own (now). Names that are UTF-8 beyond ASCII are marked as such.
// Callers put their prefix in front of the messages. Not thread-safe.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "quillet/core/result.hpp"

namespace quillet {

struct ZipEntryOptions {
  std::uint16_t compression_method = 8;  // 0 stored, 8 deflated at the default level
  std::uint32_t unix_mode = 0644;        // permission bits
};

class ZipWriter {
 public:
  static core::Result<ZipWriter> create();

  // A name ending in "/" is a folder entry; its content must be empty.
  core::Result<std::monostate> add(std::string_view name, std::string_view content, ZipEntryOptions options);
  // The archive's bytes. The writer is spent afterwards.
  core::Result<std::string> finish();

 private:
  ZipWriter() = default;

  std::string archive_;    // local headers and data written so far
  std::string directory_;  // the central directory, appended by finish()
  std::uint32_t entries_ = 0;
  std::uint16_t dos_time_ = 0, dos_date_ = 0;
  bool finished_ = false;
};

}  // namespace quillet
