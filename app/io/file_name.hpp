// How a file's name decides its route and names its cleaned copy.
//
// The extension is the text after the last "." of the file name (the last
// component of the path). A name whose only dot is its first character
// (".env") and a name without a dot have none; a name ending in "." has an
// empty one. Both count as the empty string here, since every caller treats
// them alike.
#pragma once

#include <filesystem>
#include <string>

namespace quillet {

// The extension exactly as written, or empty when it is absent or not UTF-8.
std::string file_extension(const std::filesystem::path& path);

// file_extension() in lower case (full Unicode lower-casing).
std::string lower_case_extension(const std::filesystem::path& path);

// The name without its last "." and extension; the whole name when it has
// no extension. "output" when there is no name or it is not UTF-8.
std::string file_stem(const std::filesystem::path& path);

// The sibling copy: stem + ".clean." + extension, or stem + ".clean" when
// `output_extension` is empty, in the directory of `path`.
std::filesystem::path output_path(const std::filesystem::path& path, const std::string& output_extension);

// Full Unicode lower-casing of UTF-8 text.
std::string to_lower_case(const std::string& text);

}  // namespace quillet
