// Linked into the build tool that makes the saved database: it compiles.
#include "builtin_prefilter.hpp"

namespace quillet::core {

std::span<const char> builtin_prefilter_database() { return {}; }

}  // namespace quillet::core
