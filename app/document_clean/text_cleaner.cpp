#include "app/document_clean/text_cleaner.hpp"

#include "quillet/core/clean.hpp"
#include "quillet/core/score.hpp"

namespace quillet {

core::CleanResult TextCleaner::clean(std::string_view text) {
  core::CleanResult result = core::clean_text(text, sensitivity_, mode_, custom_patterns_);
  findings_.insert(findings_.end(), result.findings.begin(), result.findings.end());
  return result;
}

std::uint8_t TextCleaner::leak_score() const { return core::leak_score(findings_); }

}  // namespace quillet
