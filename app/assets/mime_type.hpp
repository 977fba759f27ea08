// The MIME type WebKit is given for an embedded file. Kept apart from the
// asset table so the build-time embedder can use it without the rest.
#pragma once

#include <string_view>

namespace quillet {

// By the file name's extension, case-insensitively. Plain types without a
// charset: the page declares UTF-8 and module scripts are always UTF-8.
// Unknown extensions are "application/octet-stream".
std::string_view mime_type_for(std::string_view path);

}  // namespace quillet
