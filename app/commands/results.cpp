/*
 * Turns the result records into JSON objects, adding keys in the order the interface receives
 * them; a scan has the same keys as a sanitize result except "sanitized".
 */
#include "app/commands/results.hpp"

#include "app/commands/json_args.hpp"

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

}  // namespace quillet
