/*
 * Turns the text of version.json into a VersionManifest, or into an error that says what is wrong
 * with it. parse_manifest passes the text to the JSON reader and the result to decode_manifest,
 * which reads its keys through required_string, nullable_string and array_of; these look their
 * values up with member. Element decoders run inside array_of, which puts the element's position
 * in front of their message. The first fault ends the decoding, so no partly filled manifest is
 * returned. select_platform works on the decoded entries and reads no JSON.
 */
#include "app/update/manifest.hpp"

#include <utility>

namespace quillet {
namespace {

using core::make_error;

// The found value, worded for invalid_type: scalars are shown with their value, as in "integer
// `5`", while arrays and objects are named by kind alone, so their contents stay out of the
// message.
std::string json_kind(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return std::string("boolean `") + (value.get<bool>() ? "true" : "false") + "`";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "integer `" + value.dump() + "`";
    case Json::value_t::number_float: return "floating point `" + value.dump() + "`";
    case Json::value_t::string: return "string " + value.dump();
    case Json::value_t::array: return "sequence";
    case Json::value_t::object: return "map";
    default: return "byte array";
  }
}

core::Error invalid_type(const Json& value, std::string_view expected) {
  return make_error("invalid type: " + json_kind(value) + ", expected " + std::string(expected));
}

// Names the place of a fault inside the document: "platforms[1]: ...".
core::Error inside(const std::string& where, const std::string& message) {
  return make_error(where + ": " + message);
}

// The member `key` of an object: nullptr when absent, a fault when given twice.
core::Result<const Json*> member(const Json& object, std::string_view key) {
  const Json* found = nullptr;
  for (const auto& item : object.items()) {
    if (item.key() != key) continue;
    // The loop goes on after a match for this check; stopping at the first one would silently
    // accept a second value.
    if (found != nullptr) return make_error("duplicate field `" + std::string(key) + "`");
    found = &item.value();
  }
  // Points into `object` and is valid only as long as that is. A key given as null yields a
  // pointer to a null value, not nullptr.
  return found;
}

core::Result<std::string> required_string(const Json& object, std::string_view key) {
  auto value = member(object, key);
  if (!value.ok()) return make_error(value.error());
  if (*value == nullptr) return make_error("missing field `" + std::string(key) + "`");
  // A null value counts as present, so it fails here with "invalid type: null, expected a string"
  // and not as a missing field.
  if (!(*value)->is_string()) return invalid_type(**value, "a string");
  return (*value)->get<std::string>();
}

// Absent and null both read as "no value".
core::Result<std::optional<std::string>> nullable_string(const Json& object, std::string_view key) {
  auto value = member(object, key);
  if (!value.ok()) return make_error(value.error());
  if (*value == nullptr || (*value)->is_null()) return std::optional<std::string>();
  if (!(*value)->is_string()) return invalid_type(**value, "a string or null");
  return std::optional<std::string>((*value)->get<std::string>());
}

// An array of `key`, each element read by `decode`; absent reads as empty
// unless required.
template <class T, class Decode>
core::Result<std::vector<T>> array_of(const Json& object, std::string_view key, bool required, Decode decode) {
  auto value = member(object, key);
  if (!value.ok()) return make_error(value.error());
  if (*value == nullptr) {
    if (required) return make_error("missing field `" + std::string(key) + "`");
    return std::vector<T>();
  }
  // An explicit null is a fault here even when the key is optional, unlike in nullable_string.
  if (!(*value)->is_array()) return invalid_type(**value, "a sequence");
  std::vector<T> out;
  out.reserve((*value)->size());
  for (const Json& element : **value) {
    auto decoded = decode(element);
    if (!decoded.ok()) {
      // Elements are appended in order, so out.size() is the index of the one that failed. With
      // one platform decoded, a second without a url gives "platforms[1]: missing field `url`";
      // nested arrays chain, as in "history[0]: changes[2]: ...".
      return inside(std::string(key) + "[" + std::to_string(out.size()) + "]", decoded.error());
    }
    out.push_back(std::move(decoded.value()));
  }
  return out;
}

core::Result<std::string> decode_change(const Json& value) {
  if (!value.is_string()) return invalid_type(value, "a string");
  return value.get<std::string>();
}

core::Result<HistoryEntry> decode_history_entry(const Json& value) {
  if (!value.is_object()) return invalid_type(value, "a history entry object");
  auto version = required_string(value, "version");
  if (!version.ok()) return make_error(version.error());
  auto pub_date = required_string(value, "pubDate");
  if (!pub_date.ok()) return make_error(pub_date.error());
  // An entry without "changes" gets an empty list; version and pubDate must be present but may be
  // any string.
  auto changes = array_of<std::string>(value, "changes", false, decode_change);
  if (!changes.ok()) return make_error(changes.error());
  return HistoryEntry{std::move(*version), std::move(*pub_date), std::move(*changes)};
}

core::Result<PlatformEntry> decode_platform_entry(const Json& value) {
  if (!value.is_object()) return invalid_type(value, "a platform entry object");
  auto os = required_string(value, "os");
  if (!os.ok()) return make_error(os.error());
  auto arch = required_string(value, "arch");
  if (!arch.ok()) return make_error(arch.error());
  auto url = required_string(value, "url");
  if (!url.ok()) return make_error(url.error());
  return PlatformEntry{std::move(*os), std::move(*arch), std::move(*url)};
}

}  // namespace

core::Result<VersionManifest> decode_manifest(const Json& value) {
  if (!value.is_object()) return invalid_type(value, "a version manifest object");
  auto version = required_string(value, "version");
  if (!version.ok()) return make_error(version.error());
  auto notes = nullable_string(value, "notes");
  if (!notes.ok()) return make_error(notes.error());
  auto history = array_of<HistoryEntry>(value, "history", false, decode_history_entry);
  if (!history.ok()) return make_error(history.error());
  // The key is required, not an entry: an empty array passes and leaves select_platform nothing to
  // find.
  auto platforms = array_of<PlatformEntry>(value, "platforms", true, decode_platform_entry);
  if (!platforms.ok()) return make_error(platforms.error());
  return VersionManifest{std::move(*version), std::move(*notes), std::move(*history),
                         std::move(*platforms)};
}

core::Result<VersionManifest> parse_manifest(std::string_view text) {
  auto document = parse_json(text);
  if (!document.ok()) return make_error(document.error());
  return decode_manifest(*document);
}

// Matching is case-sensitive. The result points into the caller's entries, which must outlive it;
// nullptr means that none fits.
const PlatformEntry* select_platform(std::span<const PlatformEntry> platforms, std::string_view os,
                                     std::string_view arch) {
  for (const PlatformEntry& entry : platforms) {
    if (entry.os == os && entry.arch == arch) return &entry;
  }
  return nullptr;
}

}  // namespace quillet
