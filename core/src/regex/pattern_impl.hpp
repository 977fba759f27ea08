// What a compiled Pattern holds: the syntax tree and the programs built from
// it. Matchers inside the regex module reach it through Pattern::Impl.
#pragma once

#include <re2/re2.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>

#include "regex/exact_program.hpp"
#include "regex/regex.hpp"
#include "regex/syntax.hpp"

namespace quillet::core::regex {

struct Pattern::Impl {
  Syntax syntax;
  std::string re2_source;  // the syntax written for RE2

  // The machines that match, built from the syntax by build_machines(): at
  // compile time, or for the built-in patterns on their first match, so
  // that a process that never meets a pattern's candidate never builds it.
  // Fails only for a pattern RE2 or the exact compiler can't take.
  Result<std::monostate> build_machines() const;
  const RE2& re2() const { return *re2_; }
  // Built for patterns with \b or \B, which need it for Unicode word
  // boundaries.
  const std::optional<ExactProgram>& exact() const { return exact_; }

  // The exact program when walking matches with RE2 could take quadratic
  // time; null when RE2 is safe. Worked out on first use, since most texts are too short
  // for it to matter and custom patterns are compiled for every call.
  const ExactProgram* exact_program_if_re2_rescans() const;

 private:
  mutable std::once_flag machines_built_;
  mutable std::optional<std::string> machines_error_;
  mutable std::unique_ptr<const RE2> re2_;
  mutable std::optional<ExactProgram> exact_;
  mutable std::once_flag rescan_checked_;
  mutable std::optional<ExactProgram> rescan_program_;
  mutable const ExactProgram* rescan_fallback_ = nullptr;
};

}  // namespace quillet::core::regex
