// What the exact program needs to begin a match: lets a search skip the text
// where no match can start instead of starting a thread at every character.
#pragma once

#include "regex/exact_program.hpp"

namespace quillet::core::regex {

// Fills program.anchored, first_bytes, can_start_empty and start_context.
void analyse_start(ExactProgram& program);

}  // namespace quillet::core::regex
