// A workbook's query stream as the input's bytes (base64 in its item), and
// the same bytes as an XML part that may be in UTF-16.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/document_clean/data_mashup.hpp"
#include "app/package/xml_encoding.hpp"
#include "app/text/base64.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string item = "<DataMashup xmlns=\"http://schemas.microsoft.com/DataMashup\">" +
                           quillet::encode_base64(bytes) + "</DataMashup>";
  (void)quillet::data_mashup_texts(item);
  quillet::TextCleaner cleaner(80, quillet::core::RedactionMode::Mask, {}, quillet::core::TokenKey{});
  (void)quillet::clean_data_mashup(item, cleaner);
  (void)quillet::utf16_xml_as_utf8(bytes);
  (void)quillet::decode_base64(bytes);
  return 0;
}
