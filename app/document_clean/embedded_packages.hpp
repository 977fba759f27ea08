// Office documents embedded in another: the workbook behind a chart in a
// Word document, a document or workbook inserted as an object. Their text
// is the user's as much as the outer document's, so they are cleaned and
// checked with it, to a limited depth.
#pragma once

#include <cstdint>
#include <string_view>

namespace quillet {

enum class EmbeddedPackage { None, Word, Workbook };

// What kind of package an entry of an outer package is, by its folder
// (word/embeddings/, xl/embeddings/, ppt/embeddings/, or word/ itself for
// a document read into the body) and its extension.
EmbeddedPackage embedded_package(std::string_view name);

// A document inside a document inside the one being cleaned is as deep as
// it goes; deeper ones are refused.
inline constexpr int MAX_EMBEDDING_DEPTH = 2;

// What an embedded document may unpack to, all its parts together: less
// than a document of its own, since it is held beside the outer one.
inline constexpr std::uint64_t MAX_EMBEDDED_PACKAGE_BYTES = std::uint64_t{128} << 20;

}  // namespace quillet
