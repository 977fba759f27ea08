// What a compiled Pattern holds: the syntax tree and the programs built from
// it. Matchers inside the regex module reach it through Pattern::Impl.
#pragma once

#include <re2/re2.h>

#include <memory>
#include <mutex>
#include <optional>

#include "regex/exact_program.hpp"
#include "regex/regex.hpp"
#include "regex/syntax.hpp"

namespace quillet::core::regex {

struct Pattern::Impl {
  Syntax syntax;
  std::unique_ptr<const RE2> re2;
  // Built at compile time for patterns with \b or \B, which need it for
  // Unicode word boundaries.
  std::optional<ExactProgram> exact;

  // The exact program when walking matches with RE2 could take quadratic
  // time; null when RE2 is safe. Worked out on first use, since most texts are too short
  // for it to matter and custom patterns are compiled for every call.
  const ExactProgram* exact_program_if_re2_rescans() const;

 private:
  mutable std::once_flag rescan_checked_;
  mutable std::optional<ExactProgram> rescan_program_;
  mutable const ExactProgram* rescan_fallback_ = nullptr;
};

}  // namespace quillet::core::regex
