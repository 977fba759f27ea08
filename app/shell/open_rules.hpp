// What the interface may ask the system to open. Pure rules, no GTK.
#pragma once

#include <string>
#include <string_view>

#include "quillet/core/result.hpp"

namespace quillet {

// Only mailto:, tel:, http:// and https:// addresses may be opened.
bool is_openable_url(std::string_view url);

// `path` with "..", "." and symbolic links resolved, when the result lies
// inside `home` (itself resolved) at any depth; otherwise an error saying
// why. The path must exist.
core::Result<std::string> resolve_under_home(const std::string& path, const std::string& home);

}  // namespace quillet
