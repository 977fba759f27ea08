// The picture of a document's first page that Office keeps for file
// managers' previews (docProps/thumbnail.*) shows whatever that page
// showed, secrets included, and no text scan can read it. Copies get a
// blank picture of the same format in its place: one white pixel, so the
// package stays whole (its relationships and content types still hold).
#pragma once

#include <string_view>

namespace quillet {

// Whether the package entry is the document's preview picture.
bool is_thumbnail(std::string_view name);

// A blank picture in the format the entry's extension names (PNG, JPEG,
// GIF, BMP, EMF, WMF; PNG for any other).
std::string_view blank_thumbnail(std::string_view name);

}  // namespace quillet
