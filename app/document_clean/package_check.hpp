// The check of a cleaned package before it is called clean: the copy's
// bytes are opened afresh and the text of every part is read back on a path
// of its own (not the rewriters'), then scanned. Whatever is found there is
// a leak that cleaning could not remove.
//
// What counts as text: character data of the elements that hold the
// user's words in word-processing and spreadsheet parts (runs, deleted
// text, field instructions, cell values and formulas, comments, headers
// and footers, defined names), everything in document properties and
// custom XML data, and the attributes that carry text (descriptions,
// titles, tips, link targets, validation messages and rules, cached
// strings, column names, form fields' texts and entries, list labels,
// WordArt, filters' values). A paragraph's or a string's runs are read as
// one text.
#pragma once

#include <filesystem>

#include <span>
#include <string_view>
#include <vector>

#include "app/cleaned/cleaned_document.hpp"
#include "quillet/core/result.hpp"
#include "quillet/core/types.hpp"

namespace quillet {

// Leaks by part name, in archive order; empty when the copy is clean. Fails
// when the bytes are not a package whose parts can be read.
core::Result<std::vector<PlaceCount>> find_package_leaks(std::string_view package, core::Sensitivity sensitivity,
                                                         std::span<const core::CustomPattern> custom_patterns);
// The same for a package in a file, read one part at a time.
core::Result<std::vector<PlaceCount>> find_package_leaks_in_file(const std::filesystem::path& package,
                                                                 core::Sensitivity sensitivity,
                                                                 std::span<const core::CustomPattern> custom_patterns);

}  // namespace quillet
