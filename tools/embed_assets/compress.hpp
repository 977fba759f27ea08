#pragma once

#include <string_view>
#include <vector>

#include "quillet/core/result.hpp"

namespace quillet::embed {

// Brotli at its best quality: the work is done once, at build time.
core::Result<std::vector<unsigned char>> brotli_compress(std::string_view bytes);

}  // namespace quillet::embed
