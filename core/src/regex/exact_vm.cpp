#include "regex/exact_vm.hpp"

#include <algorithm>
#include <utility>

#include "regex/utf8.hpp"

namespace quillet::core::regex {
namespace {

// Bounds the memory of one search's record of what it ran after its match.
constexpr std::size_t MAX_VISITS_KEPT = std::size_t{1} << 20;

}  // namespace

ExactVm::ExactVm(const ExactProgram& program, std::size_t slot_count)
    : program_(program),
      slot_count_(slot_count),
      seen_(program.insts.size()),
      scratch_(slot_count),
      dead_ends_(program.insts.size()) {
  for (ThreadList& list : lists_) {
    list.pcs.resize(program.insts.size());
    list.slots.resize(program.insts.size() * slot_count);
  }
  // A closure visits each instruction at most once and pushes at most one
  // frame per visit, so the stack never grows past this.
  stack_.reserve(program.insts.size() + 1);
}

ExactVm::Cursor ExactVm::cursor_at(std::string_view text, std::size_t at) const {
  const bool words = program_.uses_word_boundary;
  const Unit before = unit_before(text, at);
  Cursor cursor;
  cursor.at = at;
  cursor.current = unit_at(text, at);
  cursor.current_is_word = words && is_word_unit(cursor.current.code_point);
  cursor.context =
      context_between(at, text.size(), before.code_point, words && is_word_unit(before.code_point),
                      cursor.current.code_point, cursor.current_is_word);
  return cursor;
}

ExactVm::Cursor ExactVm::advance(std::string_view text, const Cursor& cursor) const {
  Cursor next;
  next.at = cursor.at + cursor.current.length;
  next.current = unit_at(text, next.at);
  next.current_is_word = program_.uses_word_boundary && is_word_unit(next.current.code_point);
  next.context =
      context_between(next.at, text.size(), cursor.current.code_point, cursor.current_is_word,
                      next.current.code_point, next.current_is_word);
  return next;
}

// Scalars rather than a Cursor, so the search loop can keep its cursor in
// registers.
inline bool ExactVm::may_start_at(std::string_view text, std::size_t at,
                                 std::uint32_t context) const {
  if (program_.start_context != 0 && (context & program_.start_context) == 0) return false;
  if (at == 0 || program_.can_start_empty) return true;
  if (program_.anchored || at >= text.size()) return false;
  return program_.first_bytes[static_cast<unsigned char>(text[at])];
}

// Moves `cursor` to the first position from it where a match could start;
// false when there is none. Offset 0 is always tried, since paths behind \A
// count only there. A byte in first_bytes is never a continuation byte, so
// the scan stops only where a unit starts.
bool ExactVm::gate_allows(std::size_t at, std::size_t& next) {
  if (gate_ == nullptr || (at >= gate_first_ && at <= gate_last_)) return true;
  const std::optional<MatchEnds::Starts> starts = gate_->next_starts(at);
  if (!starts) {
    next = NO_POSITION;
    return false;
  }
  gate_first_ = starts->first;
  gate_last_ = starts->last;
  next = starts->first;
  return starts->first == at;
}

bool ExactVm::seek_start(std::string_view text, Cursor& cursor) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  for (;;) {
    if (!seek_first_byte(text, cursor, bytes)) return false;
    std::size_t next = 0;
    if (gate_allows(cursor.at, next)) return true;
    if (next == NO_POSITION || next >= text.size()) return false;
    const std::size_t at = utf8_char_start(text, next, cursor.at);
    if (at == cursor.at) return true;
    cursor = cursor_at(text, at);
  }
}

bool ExactVm::seek_first_byte(std::string_view text, Cursor& cursor, const unsigned char* bytes) const {
  while (!may_start_at(text, cursor.at, cursor.context)) {
    if (cursor.at >= text.size() || program_.anchored) return false;
    if (program_.can_start_empty) {
      cursor = advance(text, cursor);
      continue;
    }
    std::size_t at = cursor.at + cursor.current.length;
    while (at < text.size() && !program_.first_bytes[bytes[at]]) ++at;
    if (at >= text.size()) return false;
    cursor = cursor_at(text, at);
  }
  return true;
}

void ExactVm::new_generation() {
  if (++generation_ == 0) {
    std::fill(seen_.begin(), seen_.end(), 0);
    generation_ = 1;
  }
}

// Follows the empty-width steps from `pc` in priority order, adding every
// consuming or MATCH instruction reached to `list` with the slots in
// scratch_. An instruction already visited at this position is not entered
// again: the earlier visit had higher priority, and this is what stops a
// repeat of something empty from looping.
void ExactVm::add_thread(ThreadList& list, std::uint32_t pc, std::uint32_t context, std::size_t at) {
  const std::vector<Inst>& insts = program_.insts;
  for (;;) {
    while (seen_[pc] != generation_) {
      seen_[pc] = generation_;
      const Inst& inst = insts[pc];
      if (inst.op == Op::SPLIT) {
        stack_.push_back(Frame{inst.arg, Frame::EXPLORE, 0});
      } else if (inst.op == Op::SAVE) {
        if (inst.arg < slot_count_) {
          stack_.push_back(Frame{0, inst.arg, scratch_[inst.arg]});
          scratch_[inst.arg] = at;
        }
      } else if (inst.op == Op::ASSERT) {
        if ((context & inst.arg) == 0) break;
      } else {
        if (dead_ends_.contains(at, pc)) break;
        list.pcs[list.size++] = pc;
        std::size_t* row = list.slots.data() + pc * slot_count_;
        for (std::size_t i = 0; i < slot_count_; ++i) row[i] = scratch_[i];
        break;
      }
      pc = inst.next;
    }
    // Undo this branch's captures back to the next branch still to explore.
    for (;;) {
      if (stack_.empty()) return;
      const Frame frame = stack_.back();
      stack_.pop_back();
      if (frame.slot == Frame::EXPLORE) {
        pc = frame.pc;
        break;
      }
      scratch_[frame.slot] = frame.value;
    }
  }
}

// Every thread stepped after a search's last match ran out without reaching
// MATCH, and so did all that followed from it.
void ExactVm::learn_dead_ends() {
  for (const Visit& visit : since_match_) dead_ends_.add(visit.at, visit.pc);
}

bool ExactVm::search(std::string_view text, std::size_t from, std::span<std::size_t> slots,
                     const MatchEnds* gate) {
  const std::vector<Inst>& insts = program_.insts;
  if (gate != gate_) {
    gate_ = gate;
    gate_first_ = 1;
    gate_last_ = 0;
  }
  if (text.data() != dead_ends_text_.data() || text.size() != dead_ends_text_.size()) {
    dead_ends_.clear();
    dead_ends_text_ = text;
  }
  dead_ends_.forget_before(from);
  since_match_.clear();
  ThreadList* current = &lists_[0];
  ThreadList* next = &lists_[1];
  current->size = 0;
  new_generation();
  Cursor cursor = cursor_at(text, from);
  bool matched = false;
  for (;;) {
    if (!matched) {
      if (current->size == 0) {
        const std::size_t before = cursor.at;
        if (!seek_start(text, cursor)) break;
        if (cursor.at != before) new_generation();
      }
      // Started last, so below every thread already running: those began
      // further left.
      std::size_t next_start = 0;
      if (may_start_at(text, cursor.at, cursor.context) && gate_allows(cursor.at, next_start)) {
        std::fill(scratch_.begin(), scratch_.end(), NO_POSITION);
        add_thread(*current, program_.start, cursor.context, cursor.at);
      }
    }
    if (current->size == 0) {
      // Nothing started here (an assertion failed): try the next position.
      if (matched || cursor.at >= text.size()) break;
      cursor = advance(text, cursor);
      new_generation();
      continue;
    }

    // The cursor one unit on, field by field: copying whole Cursors in this
    // loop costs a store-forwarding stall per character.
    const bool at_end = cursor.at >= text.size();
    const std::size_t next_at = cursor.at + cursor.current.length;
    const Unit next_unit = unit_at(text, next_at);
    const bool next_is_word = program_.uses_word_boundary && is_word_unit(next_unit.code_point);
    const std::uint32_t next_context =
        context_between(next_at, text.size(), cursor.current.code_point, cursor.current_is_word,
                        next_unit.code_point, next_is_word);
    new_generation();
    next->size = 0;
    for (std::size_t i = 0; i < current->size; ++i) {
      const std::uint32_t pc = current->pcs[i];
      const Inst& inst = insts[pc];
      const std::size_t* row = current->slots.data() + pc * slot_count_;
      if (inst.op == Op::MATCH) {
        // Threads after this one have lower priority than the match: drop them.
        std::copy_n(row, slot_count_, slots.begin());
        matched = true;
        since_match_.clear();
        break;
      }
      if (at_end) continue;
      const char32_t c = cursor.current.code_point;
      const bool step =
          inst.op == Op::CHAR ? c == inst.arg : program_.classes[inst.arg].contains(c);
      if (!step) continue;
      // Only what runs after a match can be learnt: before the first one,
      // a search that fails has no successor to tell.
      if (matched && since_match_.size() < MAX_VISITS_KEPT)
        since_match_.push_back(Visit{cursor.at, pc});
      const Op target = insts[inst.next].op;
      if (target == Op::CHAR || target == Op::SET || target == Op::MATCH) {
        // The common case, a step straight onto the next character test,
        // needs no closure and no scratch slots.
        if (seen_[inst.next] == generation_) continue;
        seen_[inst.next] = generation_;
        if (dead_ends_.contains(next_at, inst.next)) continue;
        next->pcs[next->size++] = inst.next;
        std::size_t* to = next->slots.data() + std::size_t{inst.next} * slot_count_;
        for (std::size_t k = 0; k < slot_count_; ++k) to[k] = row[k];
        continue;
      }
      for (std::size_t k = 0; k < slot_count_; ++k) scratch_[k] = row[k];
      add_thread(*next, inst.next, next_context, next_at);
    }
    if (at_end) break;
    std::swap(current, next);
    cursor.at = next_at;
    cursor.current = next_unit;
    cursor.current_is_word = next_is_word;
    cursor.context = next_context;
  }
  if (matched) learn_dead_ends();
  return matched;
}

}  // namespace quillet::core::regex
