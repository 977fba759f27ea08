// Reading a ZIP archive: the one place that talks to libzip for reading.
//
// The spreadsheet readers take their parts from it, and the cleaners that
// copy a package entry by entry read through it too, so it reports what a
// faithful copy needs: the raw name bytes, the compression method and the
// Unix permission bits when the archive records them.
//
// An archive whose entries readers would not all take alike is refused at
// opening ("this package is damaged: ..."): an entry named to leave its
// folder ("../x", "/x", "a\\b"), or a local header that disagrees with its
// central directory entry (another name, sizes or method), which would
// let a reader that walks the local headers find other parts than the
// cleaner read.
//
// Other messages are libzip's own ("Not a zip archive", "Zip archive
// inconsistent"); callers put their prefix in front. An archive object may
// be moved but not shared between threads.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "quillet/core/result.hpp"

struct zip;

namespace quillet {

// What one entry, and all entries read from one archive together, may unpack
// to. Deflate packs a gigabyte of zeros into about a megabyte, so a small
// file can claim any size; a budget for the whole archive stops eight
// entries of 400 MiB each as surely as one of 3 GiB.
inline constexpr std::uint64_t MAX_ENTRY_BYTES = std::uint64_t{256} << 20;
inline constexpr std::uint64_t MAX_ARCHIVE_BYTES = std::uint64_t{512} << 20;

struct ZipEntry {
  std::string name;  // as stored, byte for byte
  std::uint64_t size = 0;  // uncompressed size the directory declares
  std::uint16_t compression_method = 0;  // 0 stored, 8 deflated, ...
  std::optional<std::uint32_t> unix_mode;  // permission bits when made on Unix
};

class ZipArchive {
 public:
  // Opens an archive held in memory; the archive keeps the bytes. No bytes
  // at all (like an empty file) are "Not a zip archive".
  static core::Result<ZipArchive> open_bytes(std::string bytes, std::uint64_t max_total_bytes = MAX_ARCHIVE_BYTES);
  // Opens a file, which stays open (read-only) while the archive lives.
  static core::Result<ZipArchive> open_file(const std::filesystem::path& path);

  ZipArchive(ZipArchive&&) noexcept = default;
  ZipArchive& operator=(ZipArchive&&) noexcept = default;
  ~ZipArchive();

  std::size_t entry_count() const;
  core::Result<ZipEntry> entry(std::size_t index) const;
  // The index of the entry with exactly this name.
  std::optional<std::size_t> find(std::string_view name) const;

  // The whole uncompressed content of one entry. Reading stops with "Zip
  // archive inconsistent" as soon as it passes the size the directory
  // declares, so a lying entry costs no more memory than it admits to. An
  // entry larger than `max_bytes` is refused as well, before it fills
  // memory, and so is a read that takes all reads from this archive past
  // its total budget ("the package unpacks to more than 512 MiB").
  core::Result<std::string> read(std::size_t index, std::uint64_t max_bytes = MAX_ENTRY_BYTES) const;
  // The same by name; a missing entry reads "no entry <name>".
  core::Result<std::string> read(std::string_view name) const;
  // Up to the first `count` bytes of an entry (its magic number), outside
  // the archive's budget.
  core::Result<std::string> read_start(std::size_t index, std::size_t count) const;

 private:
  struct Closer {
    void operator()(zip* archive) const;
  };
  ZipArchive(std::unique_ptr<std::string> bytes, std::unique_ptr<zip, Closer> archive);

  std::unique_ptr<std::string> bytes_;  // the memory the archive reads, when opened from bytes
  std::unique_ptr<zip, Closer> archive_;
  std::uint64_t max_total_bytes_ = MAX_ARCHIVE_BYTES;
  mutable std::uint64_t unpacked_ = 0;  // bytes handed out by read() so far
};

}  // namespace quillet
