// The ZIP reader on any bytes: opening (where local headers are reconciled
// with the central directory and hostile names refused), then every entry
// read within a small budget. Whatever opens must read within its budget
// or fail in words; nothing reads out of bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/package/zip_archive.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::uint64_t BUDGET = 1 << 20;
  auto archive = quillet::ZipArchive::open_bytes(std::string(reinterpret_cast<const char*>(data), size), BUDGET);
  if (!archive.ok()) return 0;
  std::uint64_t total = 0;
  for (std::size_t i = 0; i < archive->entry_count(); ++i) {
    const auto entry = archive->entry(i);
    if (!entry.ok()) continue;
    const auto bytes = archive->read(i);
    if (bytes.ok()) total += bytes->size();
    if (total > BUDGET) std::abort();
  }
  return 0;
}
