// The source code of a document's macros (vbaProject.bin): an OLE compound
// file whose "dir" stream lists the modules, each module's source kept
// compressed (the VBA scheme, a kind of LZ77) after a cache of compiled
// code. Macros often hold connection strings, passwords and addresses.
// They are read only: a project whose source holds one is left out of the
// copy whole (macro_removal.hpp), never rewritten.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "quillet/core/result.hpp"

namespace quillet {

// Whether a package entry is a macro project, by its file name.
bool is_vba_project(std::string_view name);

// What all the containers of one project may unpack to together: the
// scheme packs about 150 bytes into one, so a few kilobytes can claim a
// gigabyte. Past it the project is refused with VBA_TOO_LARGE.
inline constexpr std::size_t MAX_VBA_BYTES = std::size_t{128} << 20;
inline constexpr std::string_view VBA_TOO_LARGE = "the macros unpack to more than 128 MiB";

// A compressed container of the VBA scheme, decompressed. Fails on a
// damaged container, and with VBA_TOO_LARGE past `max_bytes`; never reads
// or writes out of bounds.
core::Result<std::string> decompress_vba(std::string_view container, std::size_t max_bytes = MAX_VBA_BYTES);

// The source of every module of the project, in the order "dir" lists them.
// A module list that names a stream twice is damaged.
core::Result<std::vector<std::string>> vba_module_sources(std::string_view project);

// The texts of a project as its reader follows it: the module list itself
// (which keeps the project's description and its conditional-compilation
// constants), then every module's source.
core::Result<std::vector<std::string>> vba_project_texts(std::string_view project);

}  // namespace quillet
