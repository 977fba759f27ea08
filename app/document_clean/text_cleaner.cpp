/*
 * Scans texts and swaps each finding for its replacement, while one object carries the state of
 * the whole document: kept findings, counts per place, value numbers, placeholders given out and
 * the byte totals behind the growth limit. A call to clean scans first and then passes the
 * findings through replace, which records each one with remove before choosing its text.
 */
#include "app/document_clean/text_cleaner.hpp"

#include <algorithm>

#include "quillet/core/detect.hpp"
#include "quillet/core/score.hpp"
#include "quillet/core/segments.hpp"

namespace quillet {

std::vector<core::Finding> TextCleaner::scan(std::string_view text) const {
  // Counts toward the growth limit in replace, so a text has to be scanned before its findings are
  // replaced.
  scanned_bytes_ += text.size();
  return core::scan_text(text, sensitivity_, custom_patterns_);
}

void TextCleaner::remove(const core::Finding& finding, std::string_view place) {
  findings_.push_back(finding);
  auto counted = std::find_if(places_.begin(), places_.end(),
                              [&](const PlaceCount& known) { return known.place == place; });
  if (counted == places_.end()) counted = places_.insert(places_.end(), PlaceCount{std::string(place), 0});
  ++counted->count;
}

std::string TextCleaner::replace(const core::Finding& finding, std::string_view value, std::string_view place) {
  remove(finding, place);

  const auto kind = static_cast<std::size_t>(finding.type);
  // A value met for the first time gets the next number of its kind, starting at 1; a repeat finds
  // its slot and keeps the old number.
  auto [slot, added] = numbers_.try_emplace({kind, SecretString(value)}, 0);
  if (added) slot->second = ++last_number_[kind];
  std::string replacement = core::replacement_text(finding, value, mode_, slot->second, token_key_);
  replacement_bytes_ += replacement.size();
  // The allowance grows with what was scanned, on top of a fixed part that leaves room for short
  // documents.
  const std::uint64_t limit = core::MAX_CLEANED_GROWTH_BYTES + core::MAX_CLEANED_GROWTH_FACTOR * scanned_bytes_;
  if (replacement_bytes_ > limit) {
    throw CleanedTextTooLarge(
        core::cleaned_too_large(limit, finding.custom_label ? std::string_view(*finding.custom_label) : ""));
  }
  if (mode_ == core::RedactionMode::Remove) return replacement;
  // If a token already stands for another value, the next attempt number gives a new candidate,
  // until one is unclaimed or already belongs to this value.
  for (std::uint32_t attempt = 1;; ++attempt) {
    auto [known, fresh] = given_out_.try_emplace(SecretString(replacement), value);
    if (fresh) placeholders_.push_back({known->first, known->second});
    // Mask numbers are per value already; only a token can be taken twice.
    if (fresh || known->second == value || mode_ != core::RedactionMode::Tokenize) break;
    replacement = core::tokenize_value(value, token_key_, attempt);
  }
  return replacement;
}

std::string TextCleaner::clean(std::string_view text, std::string_view place) {
  const std::vector<core::Finding> found = scan(text);
  if (found.empty()) return std::string(text);
  std::string out;
  std::size_t cursor = 0;
  // Relies on findings being sorted and free of overlaps: the cursor only moves forward, and a
  // finding that began before it would make the subtraction wrap.
  for (const core::Finding& finding : found) {
    out.append(text.substr(cursor, finding.start - cursor));
    out += replace(finding, text.substr(finding.start, finding.end - finding.start), place);
    cursor = finding.end;
  }
  out.append(text.substr(cursor));
  return out;
}

std::uint8_t TextCleaner::leak_score() const { return core::leak_score(findings_); }

}  // namespace quillet
