// One pass over a text for many patterns at once.
//
// A PatternSet holds Vectorscan's prefilter database of its patterns'
// superset forms (see prefilter.hpp). Scanning a text with it reports every
// position where a match of each pattern could end; Pattern::for_each_match
// then runs the exact matcher only where a match can start, so the matches
// found are exactly those of a walk over the whole text. A pattern that
// Vectorscan cannot take, or that can match the empty string, is simply
// walked in full. A pattern without a longest match also has its bounded
// head in the database (see bounded_head), which bounds where a match can
// start.
//
// A PatternSet is immutable after building and may scan from several
// threads at once (each thread keeps its own scratch space).
#pragma once

#include <hs/hs.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "regex/regex.hpp"

namespace quillet::core::regex {

// What one prefilter pass learnt about one pattern of the set.
class Candidates {
 public:
  // No match of pattern `i` can exist in the text.
  bool none(std::size_t i) const { return !walk_all_[i] && ends_[i].empty(); }
  // Where pattern `i`'s matches can end; nullptr when the text must be walked in full.
  const MatchEnds* ends(std::size_t i) const { return walk_all_[i] ? nullptr : &ends_[i]; }

 private:
  friend class PatternSet;
  std::vector<MatchEnds> ends_;
  std::vector<bool> walk_all_;
};

class PatternSet {
 public:
  PatternSet();
  ~PatternSet();
  PatternSet(PatternSet&&) noexcept;
  PatternSet& operator=(PatternSet&&) noexcept;

  // The patterns must outlive the set.
  static PatternSet build(const std::vector<const Pattern*>& patterns);

  std::size_t size() const { return prefiltered_.size(); }
  // How many of the patterns the prefilter database covers.
  std::size_t prefiltered_count() const;

  Candidates scan(std::string_view text) const;

 private:
  struct Database;
  std::unique_ptr<Database> database_;
  std::vector<bool> prefiltered_;
  std::vector<std::optional<std::size_t>> max_bytes_;
  std::vector<std::optional<std::size_t>> max_head_bytes_;  // set when a head is in the database
};

}  // namespace quillet::core::regex
