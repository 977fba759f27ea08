// The three ways an update check fails, as the messages the user sees.
#pragma once

#include <string_view>

#include "quillet/core/result.hpp"

namespace quillet {

// Nothing usable came back from the site: resolution, connection, TLS,
// redirects. `host` is the update site's name as configured.
core::Error update_network_error(std::string_view host, std::string_view description);

// A response came but its body is not a manifest we can use.
core::Error update_malformed_error(std::string_view description);

// A newer version exists but nothing is published for this platform.
core::Error update_no_download_error();

}  // namespace quillet
