// Which pages are the interface, and what the interface may ask the system
// to open. Pure rules, no GTK.
#pragma once

#include <string>
#include <string_view>

#include "quillet/core/result.hpp"

namespace quillet {

// The first page of the interface, served on the program's private scheme.
inline constexpr std::string_view INTERFACE_START_PAGE = "quillet://localhost/";

// True when `uri` (as the web view reports it) is a page of the interface:
// exactly our scheme and host, no user, no port. Nothing else may call the
// bridge or be shown in the window.
bool is_interface_page(std::string_view uri);

// Only mailto:, tel:, http:// and https:// addresses may be opened, and
// only when they carry no spaces or control characters.
bool is_openable_url(std::string_view url);

// `path`, which must be absolute, with "..", "." and symbolic links
// resolved, when the result lies inside `home` (itself resolved) at any
// depth; otherwise an error saying why. The path must exist.
core::Result<std::string> resolve_under_home(const std::string& path, const std::string& home);

}  // namespace quillet
