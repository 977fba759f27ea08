// Parts left out of the copy, with the relationships and content types that
// name them: macros that hold a value, and parts nothing reads.
//
// Macros that hold a value are left out of the copy. A project's literals
// are in its modules' source and again in their compiled code, so no
// rewrite of the project could be trusted to take them out: the copy keeps
// the document and loses its macros — the project, the parts only it
// refers to (its signatures, Word's vbaData.xml), the relationship to it
// and its content type. A macro-enabled document without macros opens as
// one. Projects this reader can't
// follow, are left out too (counted as parts that couldn't be read).
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/document_clean/embedded_objects.hpp"
#include "app/document_clean/text_cleaner.hpp"
#include "app/document_clean/unread_parts.hpp"
#include "app/package/package_rewrite.hpp"
#include "app/package/zip_archive.hpp"
#include "quillet/core/result.hpp"

namespace quillet {

inline constexpr std::string_view MACROS_PLACE = "macros";

// What macros may be trusted to hold: the unmistakable kinds and the user's
// own patterns (code is full of numbers that look like phones), in the
// module list and the modules' source as the project's reader follows
// them, and in the runs of characters of every stream (compiled code, the
// project's description, streams of any name). Nothing when the reader
// can't follow the project (a module missing or damaged, the list cut
// short): such a project is not called clean. Fails when the project
// unpacks past its budget.
core::Result<std::optional<std::vector<core::Finding>>> find_in_macros(std::string_view project, const ScanText& scan);

// Whether something reads a part when `read_by` is the cleaner's choice of
// rewrite: it has one, it is XML (which the check of the copy parses and
// scans), or it is a macro project (read by the plan).
HasReader has_reader(const EntryRewriteFor& read_by);

class MacroRemoval {
 public:
  // Reads every macro project of the package; the findings of those it
  // leaves out are counted by `cleaner` under "macros".
  static core::Result<MacroRemoval> plan(const ZipArchive& archive, TextCleaner& cleaner);

  // Leaves out, besides, the parts `reads` says nothing reads and that may
  // hold text (unread_parts.hpp), counted by `cleaner`.
  core::Result<std::monostate> leave_out_unread(const ZipArchive& archive, const HasReader& reads,
                                                TextCleaner& cleaner);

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
