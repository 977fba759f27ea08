// The reader of embedded objects: compound files, the workbooks in them
// and the printable runs of any bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/document_clean/embedded_objects.hpp"
#include "quillet/core/detect.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  (void)quillet::find_in_embedded_object(
      bytes, [](std::string_view text) { return quillet::core::scan_text(text, 80, {}); });
  (void)quillet::emptied_object(bytes);
  return 0;
}
