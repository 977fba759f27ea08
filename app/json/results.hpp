// The commands' result records and their JSON forms (keys in declared order).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/cleaned/place_count.hpp"
#include "app/json/json.hpp"
#include "quillet/core/pattern_matches.hpp"
#include "quillet/core/types.hpp"

namespace quillet {

struct SanitizeResult {
  std::string sanitized;
  std::vector<core::Finding> findings;
  std::uint8_t leak_score = 100;
  // Tokenize mode with a key that lasts only this run: why.
  std::optional<std::string> token_key_problem;
};

struct ScanResult {
  std::vector<core::Finding> findings;
  std::uint8_t leak_score = 100;
};

struct FileCleanResult {
  std::filesystem::path output_path;
  std::uint64_t findings_count = 0;
  std::uint8_t leak_score = 100;
  bool format_preserved = true;  // false when text was extracted into a ".txt" copy
  std::vector<PlaceCount> places;  // where the findings were, in document order
  // Parts of a package left out of the copy because nothing could read them.
  std::uint64_t unread_parts_left_out = 0;
};

Json to_json(const SanitizeResult& result);
Json to_json(const ScanResult& result);
// {"outputPath", "findingsCount", "leakScore", "formatPreserved", "places":
// [{"place", "count"}, ...], "unreadPartsLeftOut" (when not 0)}; path
// bytes that are not UTF-8 appear as U+FFFD.
Json to_json(const FileCleanResult& result);

// A pattern's matches in `text` for the page: {"matches": [{"start", "end",
// "groups": [{"start", "end"} or null, ...]}], "groupNames": [...],
// "truncated"}. Offsets are UTF-16 code units, as the page indexes its
// strings; "groups" holds capture groups 1 and up, "groupNames" their names
// ("" when unnamed).
Json pattern_matches_to_json(const core::PatternMatches& found, std::string_view text);

}  // namespace quillet
