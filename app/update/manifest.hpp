// The version manifest the update site publishes as version.json.
//
// Decoding is strict about the keys it knows (required, typed, given once)
// and ignores every other key.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/json/json.hpp"

namespace quillet {

struct PlatformEntry {
  std::string os;
  std::string arch;
  std::string url;

  friend bool operator==(const PlatformEntry&, const PlatformEntry&) = default;
};

// Passed on as published; nothing in it is interpreted.
struct HistoryEntry {
  std::string version;
  std::string pub_date;
  std::vector<std::string> changes;

  friend bool operator==(const HistoryEntry&, const HistoryEntry&) = default;
};

struct VersionManifest {
  std::string version;  // as published; parsed only when compared
  std::optional<std::string> notes;
  std::vector<HistoryEntry> history;
  std::vector<PlatformEntry> platforms;

  friend bool operator==(const VersionManifest&, const VersionManifest&) = default;
};

core::Result<VersionManifest> decode_manifest(const Json& value);

// JSON text to manifest; a failure carries the reader's or the decoder's words.
core::Result<VersionManifest> parse_manifest(std::string_view text);

// The first entry, in published order, for exactly this os and arch.
const PlatformEntry* select_platform(std::span<const PlatformEntry> platforms, std::string_view os,
                                     std::string_view arch);

}  // namespace quillet
