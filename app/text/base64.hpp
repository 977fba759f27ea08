// Base64 (RFC 4648, the standard alphabet), as documents embed binary
// streams in XML.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillet {

// The bytes of `text`; white space anywhere is skipped (XML wraps long
// streams), padding is optional. Nothing for any other character out of
// the alphabet or a length no encoder gives.
std::optional<std::string> decode_base64(std::string_view text);

// `bytes` in base64 with padding, on one line.
std::string encode_base64(std::string_view bytes);

}  // namespace quillet
