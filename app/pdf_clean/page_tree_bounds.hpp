// Bounds on a document's page tree, checked before qpdf lists its pages:
// qpdf makes a copy of a page for every further time the tree names it (a
// few bytes naming one page 200,000 times become 200,000 pages), and a tree
// that holds itself has no list of pages at all.
#pragma once

#include "app/pdf_clean/qpdf.hpp"

#include <cstddef>
#include <optional>
#include <string>

namespace quillet::pdf {

inline constexpr std::size_t MAX_PAGE_TREE_ENTRIES = 1'000'000;
inline constexpr std::size_t MAX_REPEATED_PAGES = 1'000;
inline constexpr std::size_t MAX_PAGE_TREE_DEPTH = 256;

// What makes the tree one not to read ("its page tree contains itself"),
// or nothing. A tree without a root is left to qpdf's own repair.
std::optional<std::string> page_tree_problem(QPDF& doc);

}  // namespace quillet::pdf
