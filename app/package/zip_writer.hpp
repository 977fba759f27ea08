// Writing a ZIP archive into memory: the one place that talks to libzip for
// writing.
//
// Entries keep the name, compression method and Unix permission bits they
// are given; their time is the writer's own (now). Contents are held until
// finish() builds the archive. Messages are libzip's own; callers put their
// prefix in front.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "quillet/core/result.hpp"

struct zip;
struct zip_source;

namespace quillet {

struct ZipEntryOptions {
  std::uint16_t compression_method = 8;  // 0 stored, 8 deflated at the default level
  std::uint32_t unix_mode = 0644;        // permission bits
};

class ZipWriter {
 public:
  static core::Result<ZipWriter> create();

  ZipWriter(ZipWriter&&) noexcept = default;
  ZipWriter& operator=(ZipWriter&&) noexcept = default;
  ~ZipWriter();

  // A name ending in "/" is a folder entry; its content must be empty.
  core::Result<std::monostate> add(std::string_view name, std::string content, ZipEntryOptions options);
  // The archive's bytes. The writer is spent afterwards.
  core::Result<std::string> finish();

 private:
  struct Discard {
    void operator()(zip* archive) const;
  };
  struct SourceFree {
    void operator()(zip_source* source) const;
  };
  ZipWriter(std::unique_ptr<zip_source, SourceFree> buffer, std::unique_ptr<zip, Discard> archive);

  std::unique_ptr<zip_source, SourceFree> buffer_;  // where the archive is written
  std::unique_ptr<zip, Discard> archive_;
  // libzip reads entry contents only when the archive is closed.
  std::unique_ptr<std::deque<std::string>> contents_;
  std::size_t entries_ = 0;
};

}  // namespace quillet
