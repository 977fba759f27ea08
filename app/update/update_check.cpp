/*
 * Fetches the manifest and hands its body, with the program's own version, to
 * evaluate_manifest_text. The overload without arguments supplies the configured host and
 * compiled-in roots to the other one.
 */
#include "app/update/update_check.hpp"

#include "app/update/build_settings.hpp"
#include "app/update/evaluate.hpp"
#include "app/update/https_get.hpp"
#include "app/update/update_error.hpp"

namespace quillet {

core::Result<UpdateCheckResult> check_for_update(const std::string& url, std::string_view ca_pem,
                                           std::string_view host) {
  const HttpsGetOutcome fetched = https_get(url, ca_pem);
  if (fetched.failure) {
    // Without response headers the site counts as unreachable; a transfer that broke off later is
    // reported as a malformed version.json.
    if (!fetched.response_started) return update_network_error(host, *fetched.failure);
    return update_malformed_error(*fetched.failure);
  }
  // The status is not looked at: whatever body came is judged as a manifest.
  return evaluate_manifest_text(fetched.body, program_version());
}

core::Result<UpdateCheckResult> check_for_update() {
  const std::string host(update_host());
  return check_for_update("https://" + host + "/version.json", compiled_in_ca_bundle(), host);
}

}  // namespace quillet
