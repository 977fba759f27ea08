// The metafile text reader and blanker: every EMF, EMF+ and WMF record it
// reads is bounds-checked against the file. The blanked picture keeps its
// size and reads again without fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/document_clean/metafile_text.hpp"
#include "quillet/core/detect.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const quillet::ScanText scan = [](std::string_view text) { return quillet::core::scan_text(text, 80, {}); };
  const quillet::BlankedMetafile blanked = quillet::blank_metafile_text(bytes, scan);
  if (blanked.bytes.size() != bytes.size()) std::abort();
  (void)quillet::blank_metafile_text(blanked.bytes, scan);
  return 0;
}
