// The source code of a document's macros (vbaProject.bin): an OLE compound
// file whose "dir" stream lists the modules, each module's source kept
// compressed (the VBA scheme, a kind of LZ77) after a cache of compiled
// code. Macros often hold connection strings, passwords and addresses.
// They are read only: a project whose source holds one is left out of the
// copy whole (macro_removal.hpp), never rewritten.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "quillet/core/result.hpp"

namespace quillet {

// Whether a package entry is a macro project, by its file name.
bool is_vba_project(std::string_view name);

// A compressed container of the VBA scheme, decompressed. Fails on a
// damaged container; never reads or writes out of bounds.
core::Result<std::string> decompress_vba(std::string_view container);

// The source of every module of the project, in the order "dir" lists them.
core::Result<std::vector<std::string>> vba_module_sources(std::string_view project);

}  // namespace quillet
