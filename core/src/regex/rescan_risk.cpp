#include "regex/rescan_risk.hpp"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "regex/text_units.hpp"

namespace quillet::core::regex {
namespace {

// Programs beyond this many instructions, or analyses beyond this many steps,
// are reported as at risk rather than analysed further.
constexpr std::size_t MAX_INSTS = 1024;
constexpr std::size_t MAX_STEPS = std::size_t{1} << 21;

constexpr std::uint32_t WORD_BITS = CONTEXT_WORD_BOUNDARY | CONTEXT_NOT_WORD_BOUNDARY;

bool is_consuming(const Inst& inst) { return inst.op == Op::CHAR || inst.op == Op::SET; }

bool sets_intersect(const CodePointSet& a, const CodePointSet& b) {
  const auto& x = a.ranges();
  const auto& y = b.ranges();
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < x.size() && j < y.size()) {
    if (x[i].last < y[j].first) {
      ++i;
    } else if (y[j].last < x[i].first) {
      ++j;
    } else {
      return true;
    }
  }
  return false;
}

// The analysis follows threads the way a search does, one character at a
// time, but knows of a character only whether it is a word character: that is
// what \b and \B test, and they decide whether \w+\b-like patterns have
// matched. Any other assertion may go either way: the walk goes past it, but
// a MATCH behind it is neither sure nor cuts off the threads that follow.
//
// A thread state is an entry instruction (the start, or the instruction after
// a consuming one) with the wordness of the character before it. Three
// questions are answered over such states:
//
// 1. Survivors: the states a thread can be in when a thread below it (in the
//    same thread list) reaches MATCH, so that the search runs on past its
//    match. Found from single threads and from pairs of threads that can
//    stand in one list at one position, the higher one first.
// 2. Long runners: from which states the survivor's descendants, stepping on
//    while they surely do not match, can go on without bound (reach a cycle).
// 3. Overlap: whether such a tail can still be alive when a thread of the
//    next search, started at or after that match's end on the same text,
//    reaches MATCH. Only then can one stretch of text be run over by many
//    searches; otherwise each search's tail ends within the next match, or a
//    bounded distance past it.
class Analysis {
 public:
  explicit Analysis(const ExactProgram& program)
      : program_(program),
        size_(program.insts.size()),
        closures_(size_ * 4),
        steps_on_(size_ * 2),
        survivor_seen_(size_ * 4) {}

  bool at_risk() {
    if (size_ > MAX_INSTS) return true;
    find_singles();
    if (!find_survivors()) return true;
    find_long_runners();
    return overlaps_next_match();
  }

 private:
  using Entry = std::uint32_t;  // instruction a thread enters at
  struct State {
    Entry entry;
    bool word;  // the character before is a word character
  };

  const Inst& inst(std::uint32_t pc) const { return program_.insts[pc]; }
  static std::size_t key(Entry entry, bool before, bool after) {
    return std::size_t{entry} * 4 + (before ? 2 : 0) + (after ? 1 : 0);
  }
  static std::size_t state_id(const State& state) {
    return std::size_t{state.entry} * 2 + (state.word ? 1 : 0);
  }

  bool spent() { return ++steps_ > MAX_STEPS; }

  // What the threads entering at one entry do between a character of
  // wordness `before` and one of wordness `after`.
  struct Step {
    // Consuming instructions reached, in priority order, that no MATCH
    // surely outranks.
    std::vector<std::uint32_t> alive;
    bool may_match = false;     // MATCH is reached when assertions pass
    bool surely_match = false;  // ... along a path of word assertions alone
  };

  // The empty-width walk in priority order. A word assertion is decided by
  // the two wordnesses; any other assertion may go either way, so a path
  // through one is followed but is not sure.
  Step walk(Entry from, bool before, bool after) const {
    const std::uint32_t word = before != after ? CONTEXT_WORD_BOUNDARY : CONTEXT_NOT_WORD_BOUNDARY;
    Step step;
    std::vector<bool> seen(size_);
    std::vector<bool> seen_surely(size_);
    std::vector<std::pair<std::uint32_t, bool>> stack{{from, true}};
    while (!stack.empty()) {
      const auto [pc, sure] = stack.back();
      stack.pop_back();
      // A path that is sure goes again where only an unsure one went: the
      // MATCH behind it may be sure this time.
      if (sure ? seen_surely[pc] : seen[pc]) continue;
      const bool first = !seen[pc];
      seen[pc] = true;
      if (sure) seen_surely[pc] = true;
      const Inst& at = inst(pc);
      switch (at.op) {
        case Op::SPLIT:
          stack.emplace_back(at.arg, sure);
          stack.emplace_back(at.next, sure);
          break;
        case Op::ASSERT:
          if ((word & at.arg) != 0) {
            stack.emplace_back(at.next, sure);
          } else if ((at.arg & ~WORD_BITS) != 0) {
            stack.emplace_back(at.next, false);
          }
          break;
        case Op::SAVE: stack.emplace_back(at.next, sure); break;
        case Op::MATCH:
          step.may_match = true;
          if (sure) step.surely_match = true;
          break;
        case Op::CHAR:
        case Op::SET:
          if (first && !step.surely_match) step.alive.push_back(pc);
          break;
      }
    }
    return step;
  }

  const Step& closure(Entry entry, bool before, bool after) {
    std::optional<Step>& cached = closures_[key(entry, before, after)];
    if (!cached) cached = walk(entry, before, after);
    return *cached;
  }

  // Whether the instruction can consume a character of the given wordness.
  // Beyond ASCII a class is taken to hold both kinds.
  bool steps_on(std::uint32_t pc, bool word) {
    std::int8_t& cached = steps_on_[std::size_t{pc} * 2 + (word ? 1 : 0)];
    if (cached == 0) cached = find_steps_on(inst(pc), word) ? 1 : -1;
    return cached > 0;
  }

  bool find_steps_on(const Inst& at, bool word) const {
    if (!is_consuming(at)) return false;
    if (at.op == Op::CHAR) return is_word_unit(at.arg) == word;
    const CharClass& set = program_.classes[at.arg];
    for (char32_t c = 0; c < 0x80; ++c) {
      if (set.contains(c) && is_word_unit(c) == word) return true;
    }
    return !set.set->ranges().empty() && set.set->ranges().back().last >= 0x80;
  }

  bool step_together(std::uint32_t a, std::uint32_t b, bool word) {
    if (!steps_on(a, word) || !steps_on(b, word)) return false;
    const Inst& x = inst(a);
    const Inst& y = inst(b);
    if (x.op == Op::CHAR && y.op == Op::CHAR) return x.arg == y.arg;
    if (x.op == Op::CHAR) return program_.classes[y.arg].contains(x.arg);
    if (y.op == Op::CHAR) return program_.classes[x.arg].contains(y.arg);
    return sets_intersect(*program_.classes[x.arg].set, *program_.classes[y.arg].set);
  }

  // `pc` outranks a MATCH reached between characters of wordness `before`
  // and `after`, and steps on past it.
  void add_survivor(std::uint32_t pc, bool before, bool after) {
    const std::size_t id = key(pc, before, after);
    if (survivor_seen_[id]) return;
    survivor_seen_[id] = true;
    survivors_.push_back(Survivor{pc, before, after});
  }

  void find_singles() {
    single_seen_.assign(size_ * 2, false);
    std::vector<State> pending;
    auto add = [&](State state) {
      if (single_seen_[state_id(state)]) return;
      single_seen_[state_id(state)] = true;
      singles_.push_back(state);
      pending.push_back(state);
    };
    add(State{program_.start, false});
    add(State{program_.start, true});
    while (!pending.empty()) {
      const State state = pending.back();
      pending.pop_back();
      for (const bool after : {false, true}) {
        const Step& step = closure(state.entry, state.word, after);
        for (const std::uint32_t pc : step.alive) {
          if (!steps_on(pc, after)) continue;
          // Which of them outrank the MATCH depends on the assertions on
          // the way; all count.
          if (step.may_match) add_survivor(pc, state.word, after);
          add(State{inst(pc).next, after});
        }
      }
    }
  }

  bool find_survivors() {
    std::vector<bool> seen(size_ * size_ * 2);
    std::vector<std::pair<State, Entry>> pending;  // higher state, lower entry
    auto add = [&](Entry higher, Entry lower, bool word) {
      const std::size_t id = (std::size_t{higher} * size_ + lower) * 2 + (word ? 1 : 0);
      if (higher == lower || seen[id]) return;
      seen[id] = true;
      pending.emplace_back(State{higher, word}, lower);
    };
    // Two threads of one list: children of one thread, or a running thread
    // and one started after it.
    for (const State& state : singles_) {
      add(state.entry, program_.start, state.word);
      for (const bool after : {false, true}) {
        const std::vector<std::uint32_t>& alive = closure(state.entry, state.word, after).alive;
        for (std::size_t i = 0; i < alive.size(); ++i) {
          for (std::size_t j = i + 1; j < alive.size(); ++j) {
            if (step_together(alive[i], alive[j], after))
              add(inst(alive[i]).next, inst(alive[j]).next, after);
          }
          if (spent()) return false;
        }
      }
    }
    while (!pending.empty()) {
      const auto [higher, lower] = pending.back();
      pending.pop_back();
      for (const bool after : {false, true}) {
        const Step& high = closure(higher.entry, higher.word, after);
        // A MATCH above cuts the lower thread off.
        if (high.surely_match) continue;
        const Step& low = closure(lower, higher.word, after);
        if (low.may_match) {
          for (const std::uint32_t pc : high.alive) {
            if (steps_on(pc, after)) add_survivor(pc, higher.word, after);
          }
        }
        for (const std::uint32_t x : high.alive) {
          for (const std::uint32_t y : low.alive) {
            if (spent()) return false;
            if (step_together(x, y, after)) add(inst(x).next, inst(y).next, after);
          }
        }
      }
    }
    return true;
  }

  // Where a tail can go from `state` with a character of wordness `after`
  // next: nowhere when the thread surely matches there.
  std::vector<State> tail_steps(const State& state, bool after) {
    std::vector<State> next;
    const Step& step = closure(state.entry, state.word, after);
    if (step.surely_match) return next;
    for (const std::uint32_t pc : step.alive) {
      if (steps_on(pc, after)) next.push_back(State{inst(pc).next, after});
    }
    return next;
  }

  // Long runners are what is left after peeling off, again and again, the
  // states with no tail step to a state not yet peeled.
  void find_long_runners() {
    const std::size_t states = size_ * 2;
    std::vector<std::vector<std::size_t>> into(states);
    std::vector<std::size_t> remaining(states);
    std::vector<std::size_t> peeled;
    // Threads only ever stand at the start or just after a consuming step.
    std::vector<bool> is_entry(size_);
    is_entry[program_.start] = true;
    for (const Inst& at : program_.insts) {
      if (is_consuming(at)) is_entry[at.next] = true;
    }
    for (std::size_t id = 0; id < states; ++id) {
      const State state{static_cast<Entry>(id / 2), id % 2 == 1};
      if (!is_entry[state.entry]) continue;
      for (const bool after : {false, true}) {
        for (const State& next : tail_steps(state, after)) {
          into[state_id(next)].push_back(id);
          ++remaining[id];
        }
      }
    }
    for (std::size_t id = 0; id < states; ++id) {
      if (remaining[id] == 0) peeled.push_back(id);
    }
    runner_.assign(states, true);
    while (!peeled.empty()) {
      const std::size_t id = peeled.back();
      peeled.pop_back();
      runner_[id] = false;
      for (const std::size_t before : into[id]) {
        if (--remaining[before] == 0) peeled.push_back(before);
      }
    }
  }

  bool overlaps_next_match() {
    // Every long-running state a survivor's tail passes through; the next
    // search may start anywhere along it.
    std::vector<bool> in_tail(size_ * 2);
    std::vector<State> walk;
    for (const Survivor& survivor : survivors_) {
      const State state{inst(survivor.pc).next, survivor.after};
      if (runner_[state_id(state)] && !in_tail[state_id(state)]) {
        in_tail[state_id(state)] = true;
        walk.push_back(state);
      }
    }
    std::vector<State> tail = walk;
    while (!walk.empty()) {
      const State state = walk.back();
      walk.pop_back();
      for (const bool after : {false, true}) {
        for (const State& next : tail_steps(state, after)) {
          if (runner_[state_id(next)] && !in_tail[state_id(next)]) {
            in_tail[state_id(next)] = true;
            walk.push_back(next);
            tail.push_back(next);
          }
        }
      }
    }

    std::vector<bool> seen(size_ * size_ * 2);
    std::vector<std::pair<State, Entry>> pending;  // tail state, next search's entry
    auto add = [&](Entry tail_entry, Entry next_entry, bool word) {
      const std::size_t id = (std::size_t{tail_entry} * size_ + next_entry) * 2 + (word ? 1 : 0);
      if (seen[id]) return;
      seen[id] = true;
      pending.emplace_back(State{tail_entry, word}, next_entry);
    };
    for (const State& state : tail) add(state.entry, program_.start, state.word);
    // The next search also starts right at the match's end, a character
    // before the survivor's first tail state.
    for (const Survivor& survivor : survivors_) {
      const State state{inst(survivor.pc).next, survivor.after};
      if (!runner_[state_id(state)]) continue;
      const Step& starts = closure(program_.start, survivor.before, survivor.after);
      if (starts.may_match) return true;
      for (const std::uint32_t y : starts.alive) {
        if (step_together(survivor.pc, y, survivor.after))
          add(state.entry, inst(y).next, survivor.after);
      }
      if (spent()) return true;
    }
    while (!pending.empty()) {
      const auto [tail_state, next_entry] = pending.back();
      pending.pop_back();
      for (const bool after : {false, true}) {
        // A tail that matches here was no tail: its search's match ends here
        // or later, and the next search starts there.
        const Step& tail_step = closure(tail_state.entry, tail_state.word, after);
        if (tail_step.surely_match) continue;
        const Step& next_search = closure(next_entry, tail_state.word, after);
        if (next_search.may_match) return true;
        for (const std::uint32_t x : tail_step.alive) {
          if (!steps_on(x, after)) continue;
          if (!runner_[state_id(State{inst(x).next, after})]) continue;
          for (const std::uint32_t y : next_search.alive) {
            if (spent()) return true;
            if (step_together(x, y, after)) add(inst(x).next, inst(y).next, after);
          }
        }
      }
    }
    return false;
  }

  const ExactProgram& program_;
  std::size_t size_;
  std::size_t steps_ = 0;
  std::vector<std::optional<Step>> closures_;
  std::vector<std::int8_t> steps_on_;  // 0 unknown, 1 yes, -1 no
  std::vector<bool> single_seen_;
  std::vector<State> singles_;
  struct Survivor {
    std::uint32_t pc;
    bool before;
    bool after;
  };
  std::vector<Survivor> survivors_;
  std::vector<bool> survivor_seen_;
  std::vector<bool> runner_;
};

}  // namespace

bool may_rescan_quadratically(const ExactProgram& program) { return Analysis(program).at_risk(); }

}  // namespace quillet::core::regex
