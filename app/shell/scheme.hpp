// Serves the embedded interface files on the private scheme quillet://localhost/.
#pragma once

#include <webkit2/webkit2.h>

namespace quillet {

inline constexpr const char* SCHEME = "quillet";
inline constexpr const char* START_PAGE = "quillet://localhost/";

// Registers the scheme on `context`: requests are answered from the
// embedded files (every unknown path yields index.html), decompressed on
// the fly. The scheme is marked secure so the page keeps local storage.
void register_interface_scheme(WebKitWebContext* context);

// True when `uri` is a page of our own scheme.
bool is_interface_uri(const char* uri);

}  // namespace quillet
