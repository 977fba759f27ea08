// Whole-file reading and writing with the platform's error texts.
//
// Failures read "<system description> (os error <number>)", for example
// "No such file or directory (os error 2)". Reading never opens a file for
// writing and never blocks on a FIFO or a device: only regular files are
// read. Writing never goes through what already stands at the target name
// (a link, a FIFO, another file): the bytes go to a new file beside it,
// which replaces the name only once it is complete and flushed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/io/byte_sink.hpp"
#include "quillet/core/result.hpp"

namespace quillet {

// "Permission denied (os error 13)" for 13, and so on.
std::string os_error_text(int error_number);

// Writes all of `bytes` to an open descriptor, again after an interruption;
// the platform's error otherwise.
core::Result<std::monostate> write_all_bytes(int fd, std::string_view bytes);

// The whole content of a regular file (a folder fails with the platform's
// "Is a directory"; a FIFO, device or socket with "<name> is a FIFO, not a
// regular file" and so on), or at most `max_bytes` of it: a
// longer file is refused with "the file is larger than <limit>".
core::Result<std::string> read_file_bytes(const std::filesystem::path& path,
                                          std::uint64_t max_bytes = UINT64_MAX);

// The largest document (PDF, DOCX, workbook) read: it is held in memory
// whole while it is cleaned, beside what is decoded from it. A package
// larger than this would pass its unpacked budget anyway.
inline constexpr std::uint64_t MAX_DOCUMENT_FILE_BYTES = std::uint64_t{512} << 20;

// A new file written in the folder of its final name and put in place by
// rename. It is made unnamed (O_TMPFILE) where the file system allows, so
// that nothing of it shows in the folder until commit() and a killed
// process leaves nothing behind; elsewhere under a hidden name. Until
// commit() nothing is visible under the final name; destroying an
// uncommitted file removes it. Not thread-safe; movable, not copyable.
class ReplacingFile final : public ByteSink {
 public:
  // How the file is made until commit(): unnamed where the file system
  // allows, else (or when asked) under a hidden name, listed as an
  // unfinished copy (unfinished_copies.hpp) until it is put in place.
  enum class Naming { UnnamedWhereSupported, Hidden };

  // Creates the temporary file (exclusively, never following a link) in
  // the folder of `target`, with the default permissions for new files.
  static core::Result<ReplacingFile> create(const std::filesystem::path& target,
                                            Naming naming = Naming::UnnamedWhereSupported);

  ReplacingFile(ReplacingFile&& other) noexcept;
  ReplacingFile& operator=(ReplacingFile&&) = delete;
  ReplacingFile(const ReplacingFile&) = delete;
  ~ReplacingFile() override;

  core::Result<std::monostate> write(std::string_view bytes) override;
  // Where the bytes can be read until commit() (for an unnamed file, its
  // descriptor's entry under /proc/self/fd).
  const std::filesystem::path& temporary_path() const { return temporary_; }
  // Flushes to disk and renames over the target (replacing a link, FIFO or
  // file of that name, never writing through it).
  core::Result<std::monostate> commit();

 private:
  ReplacingFile(int fd, std::filesystem::path temporary, std::filesystem::path target, bool unnamed);
  void discard();

  int fd_ = -1;
  std::filesystem::path temporary_;
  std::filesystem::path target_;
  bool unnamed_ = false;
};

// ReplacingFile in one call. The answer is the number of bytes written.
core::Result<std::size_t> write_file_bytes(const std::filesystem::path& path, std::string_view bytes);

}  // namespace quillet
