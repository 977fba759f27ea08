#include "app/update/build_settings.hpp"

namespace quillet {

// Generated at build time from QUILLET_CA_BUNDLE.
extern const std::string_view COMPILED_IN_CA_BUNDLE;

std::string_view program_version() { return QUILLET_VERSION; }

std::string_view update_host() { return QUILLET_UPDATE_HOST; }

std::string_view compiled_in_ca_bundle() { return COMPILED_IN_CA_BUNDLE; }

}  // namespace quillet
