// The queries of a workbook (Excel's "Get & Transform" data queries): Excel
// keeps their formulas in a custom XML item, <DataMashup>, as one base64
// stream — a version, then four fields each after its 4-byte length: a ZIP
// package of the formulas (Formulas/Section1.m), the permissions, the
// metadata and the permission bindings. A query's formula names its
// sources: web addresses with their keys, servers, files and sign-ins, none
// of which reads as text in the item itself.
//
// The cleaner rewrites the formulas' text and puts the stream back
// together with the new lengths. The permission bindings (a checksum of the
// rest) are kept as they are: a workbook whose queries no longer match them
// opens with its queries' permissions reset, as it does after any edit
// outside Excel.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/document_clean/text_cleaner.hpp"
#include "quillet/core/result.hpp"

namespace quillet {

inline constexpr std::string_view QUERY_PLACE = "query formula";

// The texts of an item's queries (every part of the formulas' package, and
// the metadata's XML), or nothing when the item is no query stream. A query
// stream this reader can't follow (another version, lengths that don't add
// up, a package that doesn't open) is an error: its formulas are neither
// read nor plain XML.
core::Result<std::optional<std::vector<std::string>>> data_mashup_texts(std::string_view item_xml);

// The item with its formulas cleaned; nothing when it is no query stream
// (the caller cleans it as any custom XML), an error when it is one this
// reader can't follow.
std::optional<core::Result<std::string>> clean_data_mashup(std::string_view item_xml, TextCleaner& cleaner);

}  // namespace quillet
