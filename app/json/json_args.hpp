// Reading the commands' argument types from JSON and writing findings back.
//
// Failures carry the reader's own message, for example
//   invalid type: string "60", expected u8
//   unknown variant `Mask`, expected one of `mask`, `remove`, `tokenize`
//   missing field `id`
// which the dispatcher puts after its "invalid args ..." prefix.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/json/json.hpp"
#include "quillet/core/types.hpp"

namespace quillet {

core::Result<std::string> decode_string(const Json& value);
// A string, or null for none.
core::Result<std::optional<std::string>> decode_optional_string(const Json& value);
core::Result<core::Sensitivity> decode_sensitivity(const Json& value);
core::Result<core::RedactionMode> decode_mode(const Json& value);
core::Result<std::vector<core::CustomPattern>> decode_custom_patterns(const Json& value);
// A remembered prompt's id, or null for "the most recent".
core::Result<std::optional<std::uint64_t>> decode_prompt_id(const Json& value);
// How many idle minutes before remembered values are forgotten: 1 to 1440.
core::Result<std::uint32_t> decode_idle_minutes(const Json& value);

// {"type":..,"start":..,"end":..} plus "customLabel" only on custom findings.
Json finding_to_json(const core::Finding& finding);
Json findings_to_json(std::span<const core::Finding> findings);

}  // namespace quillet
