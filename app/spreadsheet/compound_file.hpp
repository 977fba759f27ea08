// Reading streams out of an OLE2 compound file (the container of legacy
// XLS workbooks).
//
// Every sector number, chain and size is checked against the file: a
// damaged or hostile container gives an error, never a read out of bounds,
// and a chain that comes back to a sector it has passed is refused.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "quillet/core/result.hpp"

namespace quillet {

class CompoundFile {
 public:
  // `bytes` must outlive the object.
  static core::Result<CompoundFile> open(std::string_view bytes);

  // The content of the stream with this name (compared ignoring ASCII case).
  core::Result<std::string> read_stream(std::string_view name) const;

  // How many streams the file holds, in every storage, and the content of
  // each by its place in directory order (names may repeat across storages).
  std::size_t stream_count() const;
  std::string_view stream_name_at(std::size_t index) const;
  core::Result<std::string> read_stream_at(std::size_t index) const;

 private:
  struct Entry {
    std::string name;  // UTF-8
    std::uint8_t type = 0;  // 1 storage, 2 stream, 5 root
    std::uint32_t start = 0;
    std::uint64_t size = 0;
  };

  CompoundFile() = default;
  core::Result<std::string> read_entry(const Entry& entry) const;
  const Entry* stream_at(std::size_t index) const;
  core::Result<std::string> read_chain(std::uint32_t start, std::uint64_t size) const;
  core::Result<std::string> read_mini_chain(std::uint32_t start, std::uint64_t size) const;

  std::string_view bytes_;
  std::uint32_t sector_shift_ = 9;
  std::uint32_t mini_cutoff_ = 4096;
  std::uint64_t sector_count_ = 0;
  std::vector<std::uint32_t> fat_;
  std::vector<std::uint32_t> mini_fat_;
  std::string mini_stream_;
  std::vector<Entry> entries_;
};

}  // namespace quillet
