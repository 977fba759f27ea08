// What an update check found, and its JSON form (keys in declared order).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/json/json.hpp"
#include "app/update/manifest.hpp"

namespace quillet {

struct UpdateCheckResult {
  bool update_available = false;
  std::string current_version;
  std::string latest_version;               // the manifest's version as published
  std::optional<std::string> download_url;  // this platform's entry, when there is one
  std::optional<std::string> notes;
  std::vector<HistoryEntry> history;
};

Json to_json(const UpdateCheckResult& result);

}  // namespace quillet
