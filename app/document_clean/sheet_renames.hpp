// Sheet names that hold a secret, and the names they get in the copy.
//
// A sheet name is cleaned like any text, then made a name a spreadsheet
// program accepts (no [ ] : * ? / \, at most 31 characters, unique).
// Formulas, defined names and charts that refer to a renamed sheet are
// rewritten to its new name, so they keep computing.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/document_clean/text_cleaner.hpp"

namespace quillet {

class SheetRenames {
 public:
  // Cleans each of `names` (in workbook order) and keeps the changed ones.
  SheetRenames(const std::vector<std::string>& names, TextCleaner& cleaner);

  // The new name of a sheet, or nothing when it keeps its name.
  const std::string* renamed(std::string_view name) const;
  // `formula` with every reference to a renamed sheet ("'old'!A1", "old!A1")
  // pointing to its new name.
  std::string apply(std::string_view formula) const;
  bool empty() const { return renames_.empty(); }

 private:
  std::vector<std::pair<std::string, std::string>> renames_;
};

}  // namespace quillet
