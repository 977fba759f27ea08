// A macro project's decompressor and readers on any bytes: a container of
// the VBA scheme alone (with a small output budget, so a bomb ends early),
// and the same bytes as a whole project (a compound file with its module
// list). Each answers or fails; none reads or writes out of bounds, and no
// output is larger than its budget.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/document_clean/vba_project.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  constexpr std::size_t BUDGET = 1 << 16;
  const auto unpacked = quillet::decompress_vba(bytes, BUDGET);
  if (unpacked.ok() && unpacked->size() > BUDGET) std::abort();
  (void)quillet::vba_module_sources(bytes);
  (void)quillet::vba_project_texts(bytes);
  return 0;
}
