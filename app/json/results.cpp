/*
 * Turns the results of commands into JSON objects, with members in the order they are assigned
 * here. Findings are written by the shared helper with their offsets unchanged, while pattern
 * matches have theirs converted through Utf16Offsets. Optional notes are left out when there is
 * nothing to tell.
 */
#include "app/json/results.hpp"

#include "app/json/json_args.hpp"
#include "app/text/utf16_offsets.hpp"
#include "app/text/utf8.hpp"

namespace quillet {

Json to_json(const SanitizeResult& result) {
  Json out = Json::object();
  out["sanitized"] = result.sanitized;
  out["findings"] = findings_to_json(result.findings);
  out["leakScore"] = result.leak_score;
  if (result.token_key_problem) out["tokenKeyProblem"] = *result.token_key_problem;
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
  // File names are plain bytes and needn't be UTF-8, which JSON strings have to be.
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
  // Only when there were some: "2 parts we couldn't read were left out".
  if (result.unread_parts_left_out > 0) out["unreadPartsLeftOut"] = result.unread_parts_left_out;
  return out;
}

Json pattern_matches_to_json(const core::PatternMatches& found, std::string_view text) {
  // Must be the text the pattern ran on, since the spans are positions in it.
  const Utf16Offsets utf16(text);
  auto span_json = [&](const core::ByteSpan& span) {
    Json out = Json::object();
    out["start"] = utf16(span.start);
    out["end"] = utf16(span.end);
    return out;
  };
  Json matches = Json::array();
  for (const core::PatternMatch& match : found.matches) {
    // Group 0 is the whole match and must be set; its start and end become the item's own.
    Json item = span_json(*match.groups.at(0));
    Json groups = Json::array();
    for (std::size_t i = 1; i < match.groups.size(); ++i) {
      // A group without a span becomes null, not skipped, so entry i - 1 still belongs to group i.
      groups.push_back(match.groups[i] ? span_json(*match.groups[i]) : Json(nullptr));
    }
    item["groups"] = std::move(groups);
    matches.push_back(std::move(item));
  }
  Json out = Json::object();
  out["matches"] = std::move(matches);
  out["groupNames"] = found.group_names;
  out["truncated"] = found.truncated;
  return out;
}

}  // namespace quillet
