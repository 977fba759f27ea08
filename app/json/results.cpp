#include "app/json/results.hpp"

#include "app/json/json_args.hpp"
#include "app/text/utf8.hpp"

namespace quillet {

Json to_json(const SanitizeResult& result) {
  Json out = Json::object();
  out["sanitized"] = result.sanitized;
  out["findings"] = findings_to_json(result.findings);
  out["leakScore"] = result.leak_score;
  return out;
}

Json to_json(const ScanResult& result) {
  Json out = Json::object();
  out["findings"] = findings_to_json(result.findings);
  out["leakScore"] = result.leak_score;
  return out;
}

Json to_json(const FileCleanResult& result) {
  Json out = Json::object();
  out["outputPath"] = to_utf8_lossy(result.output_path.native());
  out["findingsCount"] = result.findings_count;
  out["leakScore"] = result.leak_score;
  out["formatPreserved"] = result.format_preserved;
  Json places = Json::array();
  for (const PlaceCount& place : result.places) {
    Json item = Json::object();
    item["place"] = place.place;
    item["count"] = place.count;
    places.push_back(std::move(item));
  }
  out["places"] = std::move(places);
  return out;
}

}  // namespace quillet
