// The engine's one-call entry point: scan, replace, rate.
#pragma once

#include <span>
#include <string_view>

#include "quillet/core/result.hpp"
#include "quillet/core/segments.hpp"
#include "quillet/core/types.hpp"

namespace quillet::core {

// Scans `text`, replaces every finding according to `mode` and attaches the
// findings and their Leak Score. Text outside the findings is copied byte
// for byte. Tokenize mode derives its tokens under `token_key`. Fails only
// when the cleaned text would be too large (see cleaned_size_problem); safe
// to call from several threads at once.
Result<CleanResult> clean_text(std::string_view text, Sensitivity sensitivity, RedactionMode mode,
                       std::span<const CustomPattern> custom_patterns, const TokenKey& token_key);

}  // namespace quillet::core
