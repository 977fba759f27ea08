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
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "regex/regex.hpp"

namespace quillet::core::regex {

// What one prefilter pass learnt about one pattern of the set. Only the
// patterns with possible matches hold anything: a short text (one cell, one
// paragraph) has few, and the set has hundreds. It must not outlive the set
// that made it.
class Candidates {
 public:
  // No match of pattern `i` can exist in the text.
  bool none(std::size_t i) const { return !walks_all(i) && found(i) == nullptr; }
  // Where pattern `i`'s matches can end; nullptr when the text must be walked in full.
  const MatchEnds* ends(std::size_t i) const {
    if (walks_all(i)) return nullptr;
    const MatchEnds* ends = found(i);
    return ends != nullptr ? ends : &nowhere_;
  }

 private:
  friend class PatternSet;
  bool walks_all(std::size_t i) const { return prefiltered_ == nullptr || !(*prefiltered_)[i]; }
  const MatchEnds* found(std::size_t i) const;

  const std::vector<bool>* prefiltered_ = nullptr;  // null: every pattern is walked in full
  std::vector<std::pair<std::size_t, MatchEnds>> found_;  // by pattern index
  static const MatchEnds nowhere_;
};

class PatternSet {
 public:
  PatternSet();
  ~PatternSet();
  PatternSet(PatternSet&&) noexcept;
  PatternSet& operator=(PatternSet&&) noexcept;

  // The patterns must outlive the set. Compiles the prefilter database.
  static PatternSet build(const std::vector<const Pattern*>& patterns);
  // Loads the database from `saved` (what serialize() wrote for the same
  // patterns) when it fits them, this library's version and this CPU;
  // otherwise compiles it as above. Either way the set finds the same.
  static PatternSet build(const std::vector<const Pattern*>& patterns, std::span<const char> saved);

  // The database and what it covers, for build() to load; empty when the
  // set has no database.
  std::string serialize() const;
  // Whether the database was loaded from saved bytes rather than compiled.
  bool from_saved_database() const;

  std::size_t size() const { return prefiltered_.size(); }
  // How many of the patterns the prefilter database covers.
  std::size_t prefiltered_count() const;

  Candidates scan(std::string_view text) const;

 private:
  struct Database;
  // Takes ownership of `database`, whose Vectorscan ids index `kept`
  // (pattern index, whether the expression is the pattern's head).
  void adopt(hs_database_t* database, const std::vector<std::pair<unsigned, bool>>& kept, std::uint64_t offered);
  bool adopt_saved(std::span<const char> saved, std::uint64_t offered,
                   const std::vector<std::pair<unsigned, bool>>& offered_list);

  std::unique_ptr<Database> database_;
  std::vector<bool> prefiltered_;
  std::vector<std::optional<std::size_t>> max_bytes_;
  std::vector<std::optional<std::size_t>> max_head_bytes_;  // set when a head is in the database
};

}  // namespace quillet::core::regex
