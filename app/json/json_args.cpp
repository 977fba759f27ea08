/*
 * Decodes command arguments strictly: a value of the wrong JSON type is refused, not converted.
 * Type errors go through invalid_type(), which describes the value found with unexpected(); a
 * whole number outside its range is reported as an invalid value instead. The decoders for modes
 * and pattern lists build on helpers for one name and one pattern, and pass on their errors. The
 * last two functions go the other way and write findings as JSON.
 */
#include "app/json/json_args.hpp"

#include <array>
#include <charconv>
#include <cstdio>
#include <optional>

namespace quillet {
namespace {

using core::make_error;

// A string as the reader quotes it: in double quotes, with quotes,
// backslashes and control characters escaped.
std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (const char ch : text) {
    // Unsigned, so that bytes from 0x80 up don't compare as negative: UTF-8 sequences then reach
    // the last branch and are copied unchanged.
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char buf[12];
          std::snprintf(buf, sizeof buf, "\\u{%x}", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

std::string float_text(double value) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  // On a conversion error the text starts out empty. The search below includes n so that inf and
  // nan get no ".0".
  std::string text(buf, ec == std::errc() ? end : buf);
  if (text.find_first_of(".eEn") == std::string::npos) text += ".0";  // 60 → 60.0, as the reader shows floats
  return text;
}

// What the reader calls a value it did not expect.
std::string unexpected(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return std::string("boolean `") + (value.get<bool>() ? "true" : "false") + "`";
    case Json::value_t::number_integer: return "integer `" + std::to_string(value.get<std::int64_t>()) + "`";
    case Json::value_t::number_unsigned: return "integer `" + std::to_string(value.get<std::uint64_t>()) + "`";
    case Json::value_t::number_float: return "floating point `" + float_text(value.get<double>()) + "`";
    case Json::value_t::string: return "string " + quoted(value.get_ref<const std::string&>());
    case Json::value_t::array: return "sequence";
    case Json::value_t::object: return "map";
    default: return "byte array";
  }
}

core::Error invalid_type(const Json& value, std::string_view expected) {
  return make_error("invalid type: " + unexpected(value) + ", expected " + std::string(expected));
}

// Names match exactly, including case. The error text in mode_named() spells out the same three
// names, so a new mode has to be added in both places.
constexpr std::array<std::pair<std::string_view, core::RedactionMode>, 3> MODES = {{
    {"mask", core::RedactionMode::Mask},
    {"remove", core::RedactionMode::Remove},
    {"tokenize", core::RedactionMode::Tokenize},
}};

core::Result<core::RedactionMode> mode_named(const std::string& name) {
  for (const auto& [mode_name, mode] : MODES) {
    if (name == mode_name) return mode;
  }
  return make_error("unknown variant `" + name + "`, expected one of `mask`, `remove`, `tokenize`");
}

// Unknown members are skipped without an error. Missing fields are looked for only after all
// members have been read, so a wrongly typed label is reported even when id is missing too.
core::Result<core::CustomPattern> decode_custom_pattern(const Json& value) {
  if (!value.is_object()) return invalid_type(value, "struct CustomPattern");
  std::optional<std::string> id, label, pattern;
  // The outer optional says whether the member was seen, the inner one holds its value. A null
  // therefore counts as seen, and a second flags member after it is still a duplicate.
  std::optional<std::optional<std::string>> flags;

  auto read_required = [](std::optional<std::string>& field, std::string_view key,
                          const Json& member) -> std::optional<core::Error> {
    // Tested before the type, so a repeated id that is also a number is reported as a duplicate.
    if (field) return make_error("duplicate field `" + std::string(key) + "`");
    if (!member.is_string()) return invalid_type(member, "a string");
    field = member.get<std::string>();
    return std::nullopt;
  };

  // Members are read in document order, so the first fault met is the one reported.
  for (const auto& member : value.items()) {
    const std::string& key = member.key();
    std::optional<core::Error> fault;
    if (key == "id") {
      fault = read_required(id, key, member.value());
    } else if (key == "label") {
      fault = read_required(label, key, member.value());
    } else if (key == "pattern") {
      fault = read_required(pattern, key, member.value());
    } else if (key == "flags") {
      if (flags) {
        fault = make_error("duplicate field `flags`");
      } else if (member.value().is_null()) {
        flags.emplace(std::nullopt);
      } else if (member.value().is_string()) {
        flags.emplace(member.value().get<std::string>());
      } else {
        fault = invalid_type(member.value(), "a string");
      }
    }
    if (fault) return *fault;
  }
  if (!id) return make_error("missing field `id`");
  if (!label) return make_error("missing field `label`");
  if (!pattern) return make_error("missing field `pattern`");
  // Flags that were absent and flags given as null both end up as no flags.
  return core::CustomPattern{std::move(*id), std::move(*label), std::move(*pattern),
                             flags ? std::move(*flags) : std::nullopt};
}

}  // namespace

core::Result<std::string> decode_string(const Json& value) {
  if (!value.is_string()) return invalid_type(value, "a string");
  return value.get<std::string>();
}

core::Result<std::optional<std::string>> decode_optional_string(const Json& value) {
  if (value.is_null()) return std::optional<std::string>();
  if (!value.is_string()) return invalid_type(value, "a string");
  return std::optional<std::string>(value.get<std::string>());
}

core::Result<core::Sensitivity> decode_sensitivity(const Json& value) {
  // The unsigned test has to come first, because is_number_integer() is true for unsigned numbers
  // as well. 300 is the right kind but too large, and gives "invalid value: integer `300`,
  // expected u8".
  if (value.is_number_unsigned()) {
    const auto n = value.get<std::uint64_t>();
    if (n <= 255) return static_cast<core::Sensitivity>(n);
    return make_error("invalid value: " + unexpected(value) + ", expected u8");
  }
  // From parse_json() only numbers written with a minus sign get here, such as -1; 60.0 is a float
  // and falls through to the type error.
  if (value.is_number_integer()) return make_error("invalid value: " + unexpected(value) + ", expected u8");
  return invalid_type(value, "u8");
}

core::Result<std::optional<std::uint64_t>> decode_prompt_id(const Json& value) {
  if (value.is_null()) return std::optional<std::uint64_t>{};
  // A whole number too large for 64 bits is parsed as floating point, so it ends in the type error
  // below and isn't cut short.
  if (value.is_number_unsigned()) return std::optional<std::uint64_t>{value.get<std::uint64_t>()};
  if (value.is_number_integer()) return make_error("invalid value: " + unexpected(value) + ", expected u64");
  return invalid_type(value, "u64 or null");
}

core::Result<std::uint32_t> decode_idle_minutes(const Json& value) {
  if (value.is_number_unsigned()) {
    const auto n = value.get<std::uint64_t>();
    // 0 and 1441 leave this branch without returning and share the range error at the end with
    // negative numbers.
    if (n >= 1 && n <= 1440) return static_cast<std::uint32_t>(n);
  } else if (!value.is_number_integer()) {
    return invalid_type(value, "minutes from 1 to 1440");
  }
  return make_error("invalid value: " + unexpected(value) + ", expected minutes from 1 to 1440");
}

core::Result<core::RedactionMode> decode_mode(const Json& value) {
  if (value.is_string()) return mode_named(value.get<std::string>());
  if (value.is_object()) {
    // Besides "mask", the form {"mask":null} is accepted. Repeated keys count separately, so
    // {"mask":null,"mask":null} has size 2 and is refused.
    if (value.size() != 1) return make_error("invalid value: map, expected map with a single key");
    const auto only = value.begin();
    auto mode = mode_named(only.key());
    if (!mode.ok()) return mode;
    // The name is checked before its value, so an unknown mode is reported first whatever it
    // holds.
    if (!only.value().is_null()) return invalid_type(only.value(), "unit variant");
    return mode;
  }
  return invalid_type(value, "string or map");
}

core::Result<std::vector<core::CustomPattern>> decode_custom_patterns(const Json& value) {
  if (!value.is_array()) return invalid_type(value, "a sequence");
  std::vector<core::CustomPattern> patterns;
  patterns.reserve(value.size());
  for (const Json& element : value) {
    auto pattern = decode_custom_pattern(element);
    // One bad pattern fails the whole list; the patterns decoded before it are discarded.
    if (!pattern.ok()) return core::make_error(pattern.error());
    patterns.push_back(std::move(pattern.value()));
  }
  return patterns;
}

Json finding_to_json(const core::Finding& finding) {
  Json out = Json::object();
  out["type"] = std::string(core::finding_type_name(finding.type));
  out["start"] = finding.start;
  out["end"] = finding.end;
  // Left out, not written as null, when the finding has no label.
  if (finding.custom_label) out["customLabel"] = *finding.custom_label;
  return out;
}

Json findings_to_json(std::span<const core::Finding> findings) {
  Json out = Json::array();
  for (const core::Finding& finding : findings) out.push_back(finding_to_json(finding));
  return out;
}

}  // namespace quillet
