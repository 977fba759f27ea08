// Pattern and text as raw bytes: a pattern, a NUL byte, then a text (without
// a NUL the input serves as both). Reaches the front end's error paths and
// odd bytes; regex_grammar_fuzz builds well-formed patterns instead.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "regex_checks.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t separator = input.find('\0');
  const std::string_view pattern = input.substr(0, separator);
  const std::string_view text = separator == std::string_view::npos ? input : input.substr(separator + 1);
  return quillet::fuzz::check_pattern_on_text(pattern, text);
}
