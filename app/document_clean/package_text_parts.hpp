// The parts of an Office Open XML package that both document cleaners
// treat alike: document properties, custom XML data (what content controls
// are bound to) and the targets of relationships (a hyperlink's "mailto:").
#pragma once

#include <string_view>

#include "app/document_clean/text_cleaner.hpp"
#include "app/package/package_rewrite.hpp"

namespace quillet {

// The rewrite of `name` if it is one of those parts, else nothing.
EntryRewrite shared_part_rewrite(std::string_view name, TextCleaner& cleaner);

}  // namespace quillet
