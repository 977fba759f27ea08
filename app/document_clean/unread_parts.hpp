// Package parts that no reader of the cleaner looks at. A copy called clean
// holds only what was read by something that understood it, or what is
// known to hold no text of the user's: pictures by their magic number,
// fonts, folders and parts of no bytes. Any other part (a text file dropped into the package,
// printer settings of another program, a stream under a picture's name) is
// left out of the copy, with the relationships and content types that name
// it; a part the document can't do without (its main part, a part the main
// part relates to) makes the clean fail instead, naming the part.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "app/package/zip_archive.hpp"
#include "quillet/core/result.hpp"

namespace quillet {

// Whether a part is known to hold no text of the user's from its name and
// the first bytes of its content (at least PART_MAGIC_BYTES of them when
// it has them).
inline constexpr std::size_t PART_MAGIC_BYTES = 64;
bool holds_no_user_text(std::string_view name, std::string_view first_bytes);

// Whether a part is read as XML by the check of a copy (and so parsed and
// scanned whatever the cleaner did with it).
bool is_xml_part(std::string_view name);

// The parts of `archive` that `has_reader` says nothing reads (from their
// name and first PART_MAGIC_BYTES bytes) and that are not known to hold no
// text. Fails, naming the part, when one of them is the main document or a
// part the main document relates to.
using HasReader = std::function<bool(std::string_view name, std::string_view first_bytes)>;
core::Result<std::set<std::string, std::less<>>> unread_parts(const ZipArchive& archive, const HasReader& has_reader);

}  // namespace quillet
