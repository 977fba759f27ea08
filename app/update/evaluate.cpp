/*
 * Decides from a parsed or raw manifest whether a newer version exists and can be downloaded. The
 * text form parses the body and passes on to evaluate_manifest, which compares versions and fills
 * the result.
 */
#include "app/update/evaluate.hpp"

#include "app/update/semver.hpp"
#include "app/update/update_error.hpp"

namespace quillet {

core::Result<UpdateCheckResult> evaluate_manifest(const VersionManifest& manifest,
                                            std::string_view current_version) {
  const PlatformEntry* platform = select_platform(manifest.platforms, UPDATE_OS, UPDATE_ARCH);

  // An unreadable current version is reported as malformed too, just like one in the manifest.
  auto current = parse_semver(current_version);
  if (!current.ok()) return update_malformed_error(current.error());
  auto latest = parse_semver(manifest.version);
  if (!latest.ok()) return update_malformed_error(latest.error());

  UpdateCheckResult result;
  result.update_available = *latest > *current;
  // A missing platform matters only when there is something to download; otherwise the result is
  // returned with download_url left unset.
  if (result.update_available && platform == nullptr) return update_no_download_error();

  result.current_version = std::string(current_version);
  result.latest_version = manifest.version;
  if (platform != nullptr) result.download_url = platform->url;
  result.notes = manifest.notes;
  result.history = manifest.history;
  return result;
}

core::Result<UpdateCheckResult> evaluate_manifest_text(std::string_view body,
                                                 std::string_view current_version) {
  auto manifest = parse_manifest(body);
  if (!manifest.ok()) return update_malformed_error(manifest.error());
  return evaluate_manifest(*manifest, current_version);
}

}  // namespace quillet
