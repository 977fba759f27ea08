// XML parts written in UTF-16. The rewriters splice UTF-8 into the bytes
// they read, so a part in UTF-16 (Office writes some custom XML items so)
// is turned into UTF-8 first, its declaration saying so.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillet {

// The document in UTF-8 when it is in UTF-16 (by its byte-order mark, or a
// first "<" of two bytes); nothing for any other content.
std::optional<std::string> utf16_xml_as_utf8(std::string_view content);

}  // namespace quillet
