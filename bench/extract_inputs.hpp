// Workbooks for the extraction benchmark, made in memory: a legacy XLS
// (a compound file around a BIFF8 stream) and an ODS (content.xml in a ZIP
// package), both holding the same grid of text and number cells.
#pragma once

#include <cstddef>
#include <string>

namespace quillet::bench {

// `rows` rows of `columns` cells: even columns text, odd columns numbers.
std::string make_xls(std::size_t rows, std::size_t columns);
std::string make_ods(std::size_t rows, std::size_t columns);

}  // namespace quillet::bench
