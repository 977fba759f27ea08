// The JSON document type of the command layer and its reader and writer.
//
// Objects keep their keys in document order (results are written with keys
// in declared order), and the reader keeps a key that occurs twice in one
// object as two members, so decoders can report a duplicated field.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "quillet/core/result.hpp"

namespace quillet {

using Json = nlohmann::ordered_json;

// Parses JSON text; duplicate keys within an object are kept in order.
core::Result<Json> parse_json(std::string_view text);

// The value of `key` in `object`: the last occurrence when the key is
// repeated (the usual reading of a JSON object), nullptr when absent.
const Json* find_member(const Json& object, std::string_view key);

// Compact JSON text; strings are written as UTF-8 and never fail.
std::string to_json_text(const Json& value);

}  // namespace quillet
