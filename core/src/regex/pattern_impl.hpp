// What a compiled Pattern holds: the syntax tree and the programs built from
// it. Matchers inside the regex module reach it through Pattern::Impl.
#pragma once

#include <re2/re2.h>

#include <memory>
#include <optional>

#include "regex/exact_program.hpp"
#include "regex/regex.hpp"
#include "regex/syntax.hpp"

namespace quillet::core::regex {

struct Pattern::Impl {
  Syntax syntax;
  std::unique_ptr<const RE2> re2;
  // Built only for patterns with \b or \B, the only ones that ever run on it.
  std::optional<ExactProgram> exact;
};

}  // namespace quillet::core::regex
