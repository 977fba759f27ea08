/*
 * Builds the error messages of the update check; the host and description are copied into the
 * text, so the views passed in need not outlive the call.
 */
#include "app/update/update_error.hpp"

#include <string>

namespace quillet {

core::Error update_network_error(std::string_view host, std::string_view description) {
  return core::make_error("couldn't reach " + std::string(host) + ": " + std::string(description));
}

core::Error update_malformed_error(std::string_view description) {
  return core::make_error("version.json was malformed: " + std::string(description));
}

core::Error update_no_download_error() {
  return core::make_error("no download is published for this platform yet");
}

}  // namespace quillet
