// Whether bytes that decode as UTF-8 are plain text that the text route may
// rewrite. Some files decode as UTF-8 yet are structured: a tar archive, an
// RTF document, an e-mail message with encoded parts, an OpenDocument flat
// XML file. Rewritten as plain text they would come back damaged, or with
// values left in encodings the scanner doesn't read, and be called clean.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillet {

// Why `bytes` (named with `extension`, lower case, no dot) must not go the
// text route, in words for the user; nothing when it is plain text.
std::optional<std::string> why_not_plain_text(std::string_view bytes, std::string_view extension);

}  // namespace quillet
