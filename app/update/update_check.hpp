// The update check: fetch the site's version.json and compare it with this
// program. The program's only network access, made only when asked;
// nothing is kept between calls.
#pragma once

#include <string>
#include <string_view>

#include "app/update/update_result.hpp"

namespace quillet {

// `url` is fetched, its certificate checked against `ca_pem` only; `host`
// names the site in the "couldn't reach" message.
core::Result<UpdateCheckResult> check_for_update(const std::string& url, std::string_view ca_pem,
                                           std::string_view host);

// The configured site and the compiled-in roots.
core::Result<UpdateCheckResult> check_for_update();

}  // namespace quillet
