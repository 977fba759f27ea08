/*
 * Converts an update check's result to JSON, with the history entries converted one by one through
 * the local overload.
 */
#include "app/update/update_result.hpp"

namespace quillet {
namespace {

// An absent value becomes an explicit null, so downloadUrl and notes are present in the output
// either way.
Json nullable(const std::optional<std::string>& text) { return text ? Json(*text) : Json(nullptr); }

// Uses the same key names that the manifest decoder reads.
Json to_json(const HistoryEntry& entry) {
  Json out = Json::object();
  out["version"] = entry.version;
  out["pubDate"] = entry.pub_date;
  out["changes"] = entry.changes;
  return out;
}

}  // namespace

Json to_json(const UpdateCheckResult& result) {
  Json history = Json::array();
  for (const HistoryEntry& entry : result.history) history.push_back(to_json(entry));
  Json out = Json::object();
  out["updateAvailable"] = result.update_available;
  out["currentVersion"] = result.current_version;
  out["latestVersion"] = result.latest_version;
  out["downloadUrl"] = nullable(result.download_url);
  out["notes"] = nullable(result.notes);
  out["history"] = std::move(history);
  return out;
}

}  // namespace quillet
