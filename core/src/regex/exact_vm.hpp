// Leftmost-first search over an ExactProgram: a Thompson NFA simulation whose
// threads carry capture slots, kept in priority order so the match found is
// the one a backtracking matcher would find. Time is linear in text length
// times program size, for one search and for a walk of all the matches of a
// text (see DeadEnds); the thread lists are taken at construction and reused
// by every search.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "regex/dead_ends.hpp"
#include "regex/exact_program.hpp"
#include "regex/regex.hpp"
#include "regex/text_units.hpp"

namespace quillet::core::regex {

inline constexpr std::size_t NO_POSITION = static_cast<std::size_t>(-1);

class ExactVm {
 public:
  // Tracks capture slots [0, slot_count): 2 per group, the whole match first.
  ExactVm(const ExactProgram& program, std::size_t slot_count);

  // The leftmost-first match starting at or after `from`, a unit boundary.
  // On success `slots` (slot_count entries) holds its positions, NO_POSITION
  // for groups that took no part. The text before `from` is context for
  // anchors and word boundaries. Successive searches of the same text share
  // what they learn, so walking its matches from left to right stays linear.
  // With `gate`, threads start only where it says a match may start, and the
  // search jumps over text where none can; the match found is the same.
  bool search(std::string_view text, std::size_t from, std::span<std::size_t> slots,
              const MatchEnds* gate = nullptr);

 private:
  struct ThreadList {
    std::vector<std::uint32_t> pcs;  // consuming and MATCH instructions, by priority
    std::size_t size = 0;
    std::vector<std::size_t> slots;  // slot_count per instruction
  };

  // A pending step of the closure: explore `pc`, or put `value` back in
  // scratch slot `slot` once the branch that changed it is done.
  struct Frame {
    std::uint32_t pc = 0;
    std::uint32_t slot = EXPLORE;
    std::size_t value = 0;
    static constexpr std::uint32_t EXPLORE = static_cast<std::uint32_t>(-1);
  };

  // Where the search stands: `current` is the unit starting at `at`.
  struct Cursor {
    std::size_t at = 0;
    Unit current;
    bool current_is_word = false;
    std::uint32_t context = 0;
  };

  Cursor cursor_at(std::string_view text, std::size_t at) const;
  Cursor advance(std::string_view text, const Cursor& cursor) const;
  bool may_start_at(std::string_view text, std::size_t at, std::uint32_t context) const;
  bool seek_start(std::string_view text, Cursor& cursor);
  bool seek_first_byte(std::string_view text, Cursor& cursor, const unsigned char* bytes) const;
  // Whether `gate_` lets a match start at `at`; sets `next` to the next
  // position it does (NO_POSITION when none) when it does not.
  bool gate_allows(std::size_t at, std::size_t& next);
  void add_thread(ThreadList& list, std::uint32_t pc, std::uint32_t context, std::size_t at);
  void new_generation();

  struct Visit {
    std::size_t at;
    std::uint32_t pc;
  };
  void learn_dead_ends();

  const ExactProgram& program_;
  std::size_t slot_count_;
  ThreadList lists_[2];
  std::vector<std::uint32_t> seen_;  // == generation_: visited at this position
  std::uint32_t generation_ = 0;
  std::vector<Frame> stack_;
  std::vector<std::size_t> scratch_;
  // Threads stepped since the search's latest match.
  std::vector<Visit> since_match_;
  DeadEnds dead_ends_;
  std::string_view dead_ends_text_;
  const MatchEnds* gate_ = nullptr;
  std::size_t gate_first_ = 1;  // a stretch [first, last] the gate allows; empty at first
  std::size_t gate_last_ = 0;
};

}  // namespace quillet::core::regex
