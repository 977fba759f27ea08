// What a compiled Pattern holds: the syntax tree and the RE2 program built
// from it. Matchers inside the regex module reach it through Pattern::Impl.
#pragma once

#include <re2/re2.h>

#include <memory>

#include "regex/regex.hpp"
#include "regex/syntax.hpp"

namespace quillet::core::regex {

struct Pattern::Impl {
  Syntax syntax;
  std::unique_ptr<const RE2> re2;
};

}  // namespace quillet::core::regex
