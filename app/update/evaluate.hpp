// The decision part of the update check: from the body the site sent to a
// result or an error. No I/O.
#pragma once

#include <string_view>

#include "app/update/update_result.hpp"

namespace quillet {

// The platform the program asks downloads for.
inline constexpr std::string_view UPDATE_OS = "linux";
inline constexpr std::string_view UPDATE_ARCH = "x86_64";

// Compares the manifest's version with `current_version`; a newer version
// with no download for this platform is an error.
core::Result<UpdateCheckResult> evaluate_manifest(const VersionManifest& manifest,
                                            std::string_view current_version);

// Decodes the body as a manifest first; any fault there is "malformed".
core::Result<UpdateCheckResult> evaluate_manifest_text(std::string_view body,
                                                 std::string_view current_version);

}  // namespace quillet
