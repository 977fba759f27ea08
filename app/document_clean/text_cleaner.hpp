// The engine as the document cleaners call it: one text at a time, with
// every finding of the document kept in the order the texts were met.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "quillet/core/types.hpp"

namespace quillet {

class TextCleaner {
 public:
  TextCleaner(core::Sensitivity sensitivity, core::RedactionMode mode,
              std::span<const core::CustomPattern> custom_patterns)
      : sensitivity_(sensitivity), mode_(mode), custom_patterns_(custom_patterns) {}

  // Cleans one text on its own (placeholder numbers start afresh) and keeps
  // its findings.
  core::CleanResult clean(std::string_view text);

  std::uint64_t findings_count() const { return findings_.size(); }
  // Over every finding kept so far.
  std::uint8_t leak_score() const;

 private:
  core::Sensitivity sensitivity_;
  core::RedactionMode mode_;
  std::span<const core::CustomPattern> custom_patterns_;
  std::vector<core::Finding> findings_;
};

}  // namespace quillet
