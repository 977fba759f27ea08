// Writing a ZIP archive, into memory or through a sink (the file being
// written).
//
// Each entry is compressed as soon as it is added and goes straight to the
// sink; the writer keeps only the central directory (a few dozen bytes per
// entry), so writing a package of gigabytes costs the writer next to
// nothing, and in memory only the compressed bytes are kept. Entries keep the name, compression method (stored or
// deflated) and Unix permission bits they are given; their time is the
// writer's own (now). Names that are UTF-8 beyond ASCII are marked as such.
// Callers put their prefix in front of the messages. Not thread-safe.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include <memory>

#include "app/io/byte_sink.hpp"
#include "quillet/core/result.hpp"

namespace quillet {

struct ZipEntryOptions {
  std::uint16_t compression_method = 8;  // 0 stored, 8 deflated at the default level
  std::uint32_t unix_mode = 0644;        // permission bits
};

class ZipWriter {
 public:
  // Into memory: finish() answers the archive's bytes.
  static core::Result<ZipWriter> create();
  // Through `sink`, which must outlive the writer: finish() answers no bytes.
  static core::Result<ZipWriter> create(ByteSink& sink);

  // A name ending in "/" is a folder entry; its content must be empty.
  core::Result<std::monostate> add(std::string_view name, std::string_view content, ZipEntryOptions options);
  // Writes the central directory. The archive's bytes when written into
  // memory, else empty. The writer is spent afterwards.
  core::Result<std::string> finish();

 private:
  ZipWriter() = default;
  static ZipWriter create_to(ByteSink* sink);
  core::Result<std::monostate> emit(std::string_view bytes);

  std::unique_ptr<StringSink> memory_;  // the sink when writing into memory
  ByteSink* sink_ = nullptr;
  std::uint64_t written_ = 0;  // bytes given to the sink so far
  bool failed_ = false;    // a write failed: the archive is broken
  std::string directory_;  // the central directory, appended by finish()
  std::uint32_t entries_ = 0;
  std::uint16_t dos_time_ = 0, dos_date_ = 0;
  bool finished_ = false;
};

}  // namespace quillet
