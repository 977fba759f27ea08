// Macros that hold a value are left out of the copy. A project's literals
// are in its modules' source and again in their compiled code, so no
// rewrite of the project could be trusted to take them out: the copy keeps
// the document and loses its macros — the project, the parts only it
// refers to (its signatures, Word's vbaData.xml), the relationship to it
// and its content type. A macro-enabled document without macros opens as
// one. Projects without such values, and projects this reader can't
// follow, are copied as they are.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/document_clean/embedded_objects.hpp"
#include "app/document_clean/text_cleaner.hpp"
#include "app/package/package_rewrite.hpp"
#include "app/package/zip_archive.hpp"
#include "quillet/core/result.hpp"

namespace quillet {

inline constexpr std::string_view MACROS_PLACE = "macros";

// What macro source may be trusted to hold: the unmistakable kinds and the
// user's own patterns (code is full of numbers that look like phones).
std::vector<core::Finding> find_in_macros(std::string_view project, const ScanText& scan);

class MacroRemoval {
 public:
  // Reads every macro project of the package; the findings of those it
  // leaves out are counted by `cleaner` under "macros".
  static core::Result<MacroRemoval> plan(const ZipArchive& archive, TextCleaner& cleaner);

  // Whether an entry is left out of the copy.
  bool leaves_out(std::string_view name) const { return left_out_.contains(name); }
  EntryLeftOut left_out() const {
    return [this](std::string_view name) { return leaves_out(name); };
  }
  // `rewrite_for`, then what takes the parts left out out of the content
  // types and the relationships parts. The removal must outlive the answer.
  EntryRewriteFor after(EntryRewriteFor rewrite_for) const;

 private:
  // The rewrite of the content types or a relationships part that names a
  // part left out; nothing for every other entry.
  EntryRewrite rewrite_for(std::string_view name) const;

  std::set<std::string, std::less<>> left_out_;
};

}  // namespace quillet
