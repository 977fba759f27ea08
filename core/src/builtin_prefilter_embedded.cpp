// The saved database is assembled into the library as it is, with no C
// array in between: QUILLET_BUILTIN_PREFILTER names the file the build
// tool wrote.
#include "builtin_prefilter.hpp"

#ifndef QUILLET_BUILTIN_PREFILTER
#error "QUILLET_BUILTIN_PREFILTER must name the saved prefilter database"
#endif

__asm__(
    ".pushsection .rodata.quillet_builtin_prefilter, \"a\"\n"
    ".balign 64\n"
    ".local quillet_builtin_prefilter_begin\n"
    "quillet_builtin_prefilter_begin:\n"
    ".incbin \"" QUILLET_BUILTIN_PREFILTER "\"\n"
    ".local quillet_builtin_prefilter_end\n"
    "quillet_builtin_prefilter_end:\n"
    ".popsection\n");

extern "C" const char quillet_builtin_prefilter_begin[];
extern "C" const char quillet_builtin_prefilter_end[];

namespace quillet::core {

std::span<const char> builtin_prefilter_database() {
  return {quillet_builtin_prefilter_begin, quillet_builtin_prefilter_end};
}

}  // namespace quillet::core
