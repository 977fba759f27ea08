// Text drawn in Windows metafiles (EMF with its EMF+ records, and WMF):
// the pictures Office keeps of embedded objects and makes of pasted
// spreadsheet ranges and charts draw their words as text, as readable as
// the page's. Cleaning draws every character of a finding as a space, in
// place: the record sizes, positions and advance widths stay, so the
// picture keeps its layout and shows nothing where the value was.
//
// The strings of consecutive text records are joined by position (a value
// drawn word by word or character by character reads as one), the EMF+
// records apart from the plain ones that repeat them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/document_clean/embedded_objects.hpp"
#include "app/package/package_rewrite.hpp"

namespace quillet {

inline constexpr std::string_view PICTURE_PLACE = "picture";

// Whether a package entry is a metafile, by its extension.
bool is_metafile(std::string_view name);

// Whether the first bytes of a part (METAFILE_MAGIC_BYTES of them) are
// those of a metafile: a part named as one that is not is read by nothing.
inline constexpr std::size_t METAFILE_MAGIC_BYTES = 44;
bool is_metafile_content(std::string_view first_bytes);

struct BlankedMetafile {
  std::string bytes;                    // the metafile, its findings blanked
  std::vector<core::Finding> findings;  // what was drawn (offsets into texts of their own)
};

// `bytes` unchanged, and no findings, when they are no metafile or nothing
// is found; a damaged metafile is read up to its damage, as viewers draw it.
BlankedMetafile blank_metafile_text(std::string_view bytes, const ScanText& scan);

// The rewrite of a metafile entry (document thumbnails aside: they are
// replaced whole), or nothing when the entry is not one.
EntryRewrite metafile_rewrite(std::string_view name, TextCleaner& cleaner);

}  // namespace quillet
