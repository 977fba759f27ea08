// The engine as the document cleaners call it: texts of one document, with
// every finding kept in the order the texts were met and counted by the
// place of the document it was found in.
//
// Placeholders are numbered per document, not per text: the same value gets
// the same placeholder wherever it appears (a header, a table column and
// the cell that repeats it), different values of a kind get different
// numbers. Not shared between threads.
#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/cleaned/cleaned_document.hpp"
#include "app/vault/value_vault.hpp"
#include "app/vault/wiping_allocator.hpp"
#include "quillet/core/segments.hpp"
#include "quillet/core/types.hpp"

namespace quillet {

// Thrown by TextCleaner::replace when the document's placeholders would grow
// it far beyond what was read (a custom pattern that matches everywhere with
// a long label); the clean stops and writes no copy.
class CleanedTextTooLarge : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TextCleaner {
 public:
  TextCleaner(core::Sensitivity sensitivity, core::RedactionMode mode,
              std::span<const core::CustomPattern> custom_patterns, const core::TokenKey& token_key)
      : sensitivity_(sensitivity), mode_(mode), custom_patterns_(custom_patterns), token_key_(token_key) {}

  // The findings of `text`, sorted and free of overlaps; nothing is kept yet.
  std::vector<core::Finding> scan(std::string_view text) const;
  // Keeps one finding of `place` and answers the text that replaces `value`.
  // Throws CleanedTextTooLarge when the replacements given out so far exceed
  // what the texts scanned so far allow (see cleaned_size_problem).
  std::string replace(const core::Finding& finding, std::string_view value, std::string_view place);
  // Keeps one finding of `place` whose value goes with what held it: no
  // placeholder stands for it.
  void remove(const core::Finding& finding, std::string_view place);

  // Scans `text` on its own and replaces every finding in it.
  std::string clean(std::string_view text, std::string_view place);

  std::uint64_t findings_count() const { return findings_.size(); }
  // Over every finding kept so far.
  std::uint8_t leak_score() const;
  // Findings per place, in the order places were first met.
  const std::vector<PlaceCount>& places() const { return places_; }
  // Each placeholder given out so far with the value it stands for, in the
  // order they were first given; none in remove mode.
  Placeholders take_placeholders() { return std::move(placeholders_); }

  // Parts left out of the copy because nothing could read them (of this
  // document and those embedded in it).
  void count_unread_parts(std::uint64_t count) { unread_parts_left_out_ += count; }
  std::uint64_t unread_parts_left_out() const { return unread_parts_left_out_; }

 private:
  core::Sensitivity sensitivity_;
  core::RedactionMode mode_;
  std::span<const core::CustomPattern> custom_patterns_;
  core::TokenKey token_key_;
  mutable std::uint64_t scanned_bytes_ = 0;
  std::uint64_t replacement_bytes_ = 0;
  std::vector<core::Finding> findings_;
  std::vector<PlaceCount> places_;
  // The maps below hold the document's values: in memory that is wiped when
  // it is given back, as the vault's.
  template <class Key, class Value>
  using SecretMap = std::map<Key, Value, std::less<>, WipingAllocator<std::pair<const Key, Value>>>;
  // Per kind (custom patterns share one): value -> its number.
  SecretMap<std::pair<std::size_t, SecretString>, std::uint32_t> numbers_;
  std::map<std::size_t, std::uint32_t> last_number_;
  // Each placeholder given out -> its value, so that two values of one
  // document never share a token.
  SecretMap<SecretString, SecretString> given_out_;
  Placeholders placeholders_;
  std::uint64_t unread_parts_left_out_ = 0;
};

}  // namespace quillet
