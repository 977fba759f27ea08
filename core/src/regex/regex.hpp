// The scanner's regular-expression dialect: compile a pattern, walk its matches.
//
// Patterns behave as one Perl-style engine: leftmost-first, linear time in the
// text, no look-around or back-references (those fail to compile), Unicode
// \d \s \w \b, (?i) with simple case folding, (?<n>..) and (?P<n>..) groups,
// counted repetition above 1000, byte offsets into UTF-8 text.
//
// A compiled Pattern is immutable and safe to use from several threads at once.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quillet/core/result.hpp"

namespace quillet::core::regex {

// A half-open byte span [start, end) into the matched text.
struct Span {
  std::size_t start = 0;
  std::size_t end = 0;
  friend bool operator==(const Span&, const Span&) = default;
};

// The groups of one match: [0] is the whole match, [i] capture group i;
// nullopt when the group took no part in the match.
using MatchGroups = std::vector<std::optional<Span>>;

// How every matcher steps from one match to the next: a match is reported
// unless it is empty right where the one before it ended, and the next
// search starts at its end, or one character past it when it is empty.
// Answers where the next search starts.
std::size_t report_and_step(std::string_view text, const MatchGroups& match, std::optional<std::size_t>& previous_end,
                            const std::function<void(const MatchGroups&)>& on_match);

// A text prepared for matching. Holds a view: the text must outlive it.
// What it learns about the text (for instance whether it holds a non-ASCII
// word character) is computed once and shared by every pattern run on it.
class Subject {
 public:
  explicit Subject(std::string_view text);
  std::string_view text() const { return text_; }
  // True when the text holds a word character (letter, mark, decimal digit,
  // connector punctuation) outside ASCII. Computed on first call.
  bool has_non_ascii_word_char() const;

 private:
  std::string_view text_;
  mutable std::optional<bool> non_ascii_word_;
};

// Where the matches of one pattern can end in one text, as a prefilter pass
// found them: a superset of the true end positions, kept as sorted ranges.
// It lets a walk of the matches skip text where no match can start.
class MatchEnds {
 public:
  struct Range {
    std::size_t first = 0;
    std::size_t last = 0;  // inclusive
  };

  MatchEnds() = default;
  MatchEnds(std::vector<Range> ranges, std::optional<std::size_t> max_match_bytes)
      : ranges_(std::move(ranges)), max_bytes_(max_match_bytes) {}
  // For a pattern without a longest match: also where a bounded head that
  // every match begins with can end, and that head's longest match.
  void set_head(std::vector<Range> head_ranges, std::size_t max_head_bytes) {
    head_ranges_ = std::move(head_ranges);
    max_head_bytes_ = max_head_bytes;
  }

  bool empty() const { return ranges_.empty(); }

  // The first stretch of positions at or after `pos` where a match may
  // start: [first, last]; no match starts in [pos, first). nullopt when no
  // match starts at or after `pos`.
  struct Starts {
    std::size_t first = 0;
    std::size_t last = 0;  // inclusive; SIZE_MAX when unlimited
  };
  std::optional<Starts> next_starts(std::size_t pos) const;

  // Where a search for the first match starting at or after `pos` may begin
  // and still find it.
  std::optional<std::size_t> search_from(std::size_t pos) const {
    const std::optional<Starts> starts = next_starts(pos);
    if (!starts) return std::nullopt;
    return starts->first;
  }

 private:
  friend class PatternSet;
  std::vector<Range> ranges_;
  std::optional<std::size_t> max_bytes_;  // nullopt: unbounded
  std::optional<std::vector<Range>> head_ranges_;
  std::size_t max_head_bytes_ = 0;
};

class Pattern {
 public:
  // When the matchers are built: at once (a user's pattern, whose errors
  // must be told when it is saved), or on the first match (the built-in
  // patterns, tested with the program: a process builds only those whose
  // candidates its texts hold).
  enum class Build { Now, OnFirstMatch };

  // Compiles `source`. On failure the error names what is wrong with it.
  static Result<std::shared_ptr<const Pattern>> compile(std::string_view source, Build when = Build::Now);

  // Number of capture groups, not counting the whole match.
  std::size_t capture_count() const;
  // [i] the name of group i, empty when unnamed; [0] stands for the whole
  // match and is always empty.
  const std::vector<std::string>& group_names() const;

  // Calls `on_match` for every match in find-all order: non-overlapping, the
  // search resuming at the end of each match; after an empty match it resumes
  // one character further, and an empty match starting where the previous
  // match ended is not reported. `groups` says how many groups the caller
  // wants (1 = the whole match only, which is the cheapest).
  // With `ends`, text where no match can start is skipped; the matches
  // reported are the same.
  void for_each_match(const Subject& subject, std::size_t groups,
                      const std::function<void(const MatchGroups&)>& on_match,
                      const MatchEnds* ends = nullptr) const;

  ~Pattern();
  Pattern(const Pattern&) = delete;
  Pattern& operator=(const Pattern&) = delete;

  struct Impl;

 private:
  friend class PatternSet;
  explicit Pattern(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace quillet::core::regex
