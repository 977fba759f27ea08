// How many findings one place of a document held: the record the cleaners
// count by and the command's result reports. No dependencies, so that the
// command contract can carry it without reaching up to the cleaners.
#pragma once

#include <cstdint>
#include <string>

namespace quillet {

// Places are named in the words the interface shows after "in the": "body",
// "header", "footer", "footnotes", "comments", "document properties", ...
struct PlaceCount {
  std::string place;
  std::uint64_t count = 0;
};

}  // namespace quillet
