// Objects embedded in a document that are not DOCX or XLSX packages: OLE
// objects (oleObject*.bin: a file attached as an icon, an equation, a
// drawing or a document of another program), legacy documents (.xls, .doc)
// and other packages (a presentation, a drawing, an OpenDocument file). No
// rewriter knows their formats, so their text is read as well as it can be
// (an Excel 97-2003 workbook's cells, a package's XML text; elsewhere the
// runs of printable characters, 8-bit and UTF-16) and an object in which
// anything is found is emptied: the document keeps its picture of the
// object, which no longer opens. Its findings are counted under
// "embedded object".
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/document_clean/text_cleaner.hpp"
#include "app/package/package_rewrite.hpp"
#include "quillet/core/types.hpp"

namespace quillet {

inline constexpr std::string_view EMBEDDED_OBJECT_PLACE = "embedded object";

// Whether a package entry is an embedded object other than a DOCX or XLSX,
// or printer settings and macros' signatures (binary records, read the
// same way).
bool is_embedded_object(std::string_view name);

// The kinds of value that runs of printable bytes taken out of a binary
// can be trusted to hold: no identifier, size or hash looks like them.
// The looser kinds (numbers, random-looking strings) would be found in
// any binary.
bool unmistakable(core::FindingType type);

// Appends those of `found` that are of the unmistakable kinds or the
// user's own patterns.
void append_unmistakable(std::vector<core::Finding>& out, std::vector<core::Finding> found);

using ScanText = std::function<std::vector<core::Finding>(std::string_view text)>;

// The runs of printable ASCII in `bytes`, read as 8-bit characters and as
// UTF-16LE code units, one run per line.
std::string printable_runs(std::string_view bytes);

// The findings of an embedded object's bytes: every kind in a workbook's
// text, the unmistakable kinds in runs of printable characters. (Their
// offsets are into texts of their own, of no use to the caller.)
std::vector<core::Finding> find_in_embedded_object(std::string_view bytes, const ScanText& scan);

// What an emptied object becomes: a compound file with no stream in it for
// an OLE object, nothing for any other file or package.
std::string emptied_object(std::string_view bytes);

// The rewrite of an embedded object's entry, or nothing when the entry is
// not one.
EntryRewrite embedded_object_rewrite(std::string_view name, TextCleaner& cleaner);

}  // namespace quillet
