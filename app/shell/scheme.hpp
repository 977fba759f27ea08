// Serves the embedded interface files on the private scheme quillet://localhost/.
#pragma once

#include <webkit2/webkit2.h>

#include "app/shell/open_rules.hpp"

namespace quillet {

inline constexpr const char* SCHEME = "quillet";
inline constexpr const char* START_PAGE = INTERFACE_START_PAGE.data();

// Registers the scheme on `context`: requests are answered from the
// embedded files (every unknown path yields index.html), decompressed on
// the fly. The scheme is marked secure so the page keeps local storage.
void register_interface_scheme(WebKitWebContext* context);

}  // namespace quillet
