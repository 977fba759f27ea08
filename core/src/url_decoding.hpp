// Values percent-encoded inside links ("?card=4111%201111%201111%201111",
// "ssn%3D078-05-1120"): the scanner reads each encoded link decoded, and maps
// what it finds there back to the encoded bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quillet::core {

// One link of the text, decoded. `origin[i]` is the offset in the scanned
// text where decoded byte i was written; `origin[text.size()]` is the end of
// the link. A finding [s, e) of `text` covers [origin[s], origin[e]).
struct DecodedLink {
  std::string text;
  std::vector<std::size_t> origin;
};

// The links of `text` that hold percent-encoded bytes, or "+" for a space in
// their query, decoded. A link here is a run without white space, quotes or
// angle brackets that has a query or a scheme ("?", "=", "&" or "://").
std::vector<DecodedLink> decode_encoded_links(std::string_view text);

}  // namespace quillet::core
