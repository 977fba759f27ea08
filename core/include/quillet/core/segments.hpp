// Turning a text and its findings into cleaned output.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "quillet/core/types.hpp"

namespace quillet::core {

// Cuts `text` into unchanged stretches and one replacement per finding.
// `findings` must be as scan_text returns them: sorted, not overlapping,
// within the text and on character boundaries. Mask numbers count per type,
// starting at 1 in every call; all CUSTOM findings share one counter.
std::vector<Segment> build_segments(std::string_view text, std::span<const Finding> findings,
                                    RedactionMode mode);

// The same pieces as build_segments, joined straight into one string.
std::string join_segments(std::string_view text, std::span<const Finding> findings,
                          RedactionMode mode);

// The text that stands for one finding whose matched bytes are `value`:
// "[NAME_n]" in mask mode (n is `number`), nothing in remove mode, the
// value's token in tokenize mode. Callers that number findings across
// several texts (a document's parts) choose `number` themselves.
std::string replacement_text(const Finding& finding, std::string_view value, RedactionMode mode,
                             std::uint32_t number);

// "[TOKEN_xxxxxx]": six hex digits derived from the value's bytes.
std::string tokenize_value(std::string_view value);

}  // namespace quillet::core
