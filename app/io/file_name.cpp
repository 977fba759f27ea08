/*
 * Splits the last component of a path at its last dot, and builds the lower-case extension and the
 * cleaned copy's path from the pieces. The extension and the stem come from the same split, so
 * they agree on where the name ends.
 */
#include "app/io/file_name.hpp"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <optional>
#include <string_view>

#include "app/text/utf8.hpp"

namespace quillet {
namespace {

// Both are views into the string given to split_name, which must outlive them; callers keep a
// local copy and return new strings.
struct NameParts {
  std::optional<std::string_view> stem;
  std::optional<std::string_view> extension;
};

// The file name split at its last dot; "." and ".." are no file name.
NameParts split_name(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return {};
  const auto dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return {std::string_view(name), std::nullopt};
  const std::string_view view(name);
  return {view.substr(0, dot), view.substr(dot + 1)};
}

}  // namespace

std::string file_extension(const std::filesystem::path& path) {
  const std::string name = path.filename().native();
  const auto extension = split_name(name).extension;
  if (!extension || !is_valid_utf8(*extension)) return {};
  return std::string(*extension);
}

std::string lower_case_extension(const std::filesystem::path& path) {
  return to_lower_case(file_extension(path));
}

std::string file_stem(const std::filesystem::path& path) {
  const std::string name = path.filename().native();
  const auto stem = split_name(name).stem;
  if (!stem || stem->empty() || !is_valid_utf8(*stem)) return "output";
  return std::string(*stem);
}

std::filesystem::path output_path(const std::filesystem::path& path, const std::string& output_extension) {
  // Only the last extension is dropped: "a.tar.gz" with "gz" gives "a.tar.clean.gz".
  std::string name = file_stem(path) + ".clean";
  if (!output_extension.empty()) name += "." + output_extension;
  return path.parent_path() / name;
}

std::string to_lower_case(const std::string& text) {
  icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(text);
  // The root locale keeps the result the same for every user; Turkish rules would turn the "I" of
  // "TIFF" into a dotless one.
  unicode.toLower(icu::Locale::getRoot());
  std::string lowered;
  unicode.toUTF8String(lowered);
  return lowered;
}

}  // namespace quillet
