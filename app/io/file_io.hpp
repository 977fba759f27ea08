// Whole-file reading and writing with the platform's error texts.
//
// Failures read "<system description> (os error <number>)", for example
// "No such file or directory (os error 2)". Reading never opens a file for
// writing; writing creates the file or truncates an existing one.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "quillet/core/result.hpp"

namespace quillet {

// "Permission denied (os error 13)" for 13, and so on.
std::string os_error_text(int error_number);

core::Result<std::string> read_file_bytes(const std::filesystem::path& path);

// One open with create-or-truncate and the default permissions for new
// files (0666 less the umask), then every byte written. The answer is the
// number of bytes written.
core::Result<std::size_t> write_file_bytes(const std::filesystem::path& path, std::string_view bytes);

}  // namespace quillet
