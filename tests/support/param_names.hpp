// Readable names for parameterised tests: CTest lists them by these
// instead of the bytes of the parameter ("GetParam() = 72-byte object <...>").
#pragma once

#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>

namespace quillet::testing_names {

// The case's number, then its words with everything but letters and digits
// made an underscore: "3_assets_app_3f2a1b_js". The number keeps names
// unique when two cases read alike.
inline std::string readable(std::size_t index, std::string_view words) {
  std::string name = std::to_string(index);
  if (!words.empty()) name += '_';
  for (const char c : words) {
    name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  }
  return name;
}

}  // namespace quillet::testing_names
