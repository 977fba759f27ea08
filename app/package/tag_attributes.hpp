// Where each attribute's value sits in the raw bytes of a start tag, so a
// rewriter can replace one value and keep the rest of the tag as written.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace quillet {

struct RawAttribute {
  std::string_view name;   // as written, with its prefix ("w:val")
  std::size_t value_begin;  // offsets into the tag, inside the quotes
  std::size_t value_end;
};

// The attributes of a well-formed start tag ("<a x='1' y=\"2\"/>"), in order.
std::vector<RawAttribute> raw_attributes(std::string_view tag);

// The first attribute whose local name (after ":") is `local`, or nullptr.
const RawAttribute* find_raw_attribute(const std::vector<RawAttribute>& attributes, std::string_view local);

}  // namespace quillet
