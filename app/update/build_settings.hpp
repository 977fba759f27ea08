// Facts fixed when the program is built.
#pragma once

#include <string_view>

namespace quillet {

// The program's version, from the project's version in CMake.
std::string_view program_version();

// Where the update check looks: a host name, optionally with ":port".
std::string_view update_host();

// The PEM roots the update site's certificate must chain to; the system's
// certificate store is never read at run time.
std::string_view compiled_in_ca_bundle();

}  // namespace quillet
