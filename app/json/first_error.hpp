// Helpers for commands reading their arguments.
#pragma once

#include <optional>
#include <string>

namespace quillet {

// The first failure among arguments read in decoding order.
template <class... Results>
std::optional<std::string> first_error(const Results&... results) {
  std::optional<std::string> error;
  ((error = error ? error : (results.ok() ? std::nullopt : std::optional(results.error()))), ...);
  return error;
}

}  // namespace quillet
