#include "regex/pike_vm.hpp"

#include <algorithm>
#include <utility>

namespace quillet::core::regex {

PikeVm::PikeVm(const ExactProgram& program, std::size_t slot_count)
    : program_(program), slot_count_(slot_count), seen_(program.insts.size()), scratch_(slot_count) {
  for (ThreadList& list : lists_) {
    list.pcs.resize(program.insts.size());
    list.slots.resize(program.insts.size() * slot_count);
  }
  // A closure visits each instruction at most once and pushes at most one
  // frame per visit, so the stack never grows past this.
  stack_.reserve(program.insts.size() + 1);
}

PikeVm::Cursor PikeVm::cursor_at(std::string_view text, std::size_t at) const {
  const bool words = program_.uses_word_boundary;
  const Unit before = unit_before(text, at);
  Cursor cursor;
  cursor.at = at;
  cursor.current = unit_at(text, at);
  cursor.current_is_word = words && is_word_unit(cursor.current.code_point);
  cursor.context = context_between(at, text.size(), before.code_point, words && is_word_unit(before.code_point),
                                   cursor.current.code_point, cursor.current_is_word);
  return cursor;
}

PikeVm::Cursor PikeVm::advance(std::string_view text, const Cursor& cursor) const {
  Cursor next;
  next.at = cursor.at + cursor.current.length;
  next.current = unit_at(text, next.at);
  next.current_is_word = program_.uses_word_boundary && is_word_unit(next.current.code_point);
  next.context = context_between(next.at, text.size(), cursor.current.code_point, cursor.current_is_word,
                                 next.current.code_point, next.current_is_word);
  return next;
}

bool PikeVm::may_start_at(std::string_view text, std::size_t at) const {
  if (at == 0 || program_.can_start_empty) return true;
  if (program_.anchored || at >= text.size()) return false;
  return program_.first_bytes[static_cast<unsigned char>(text[at])];
}

// The first offset from `at` where a match could start, or NO_POSITION.
// Offset 0 is always a candidate: paths behind \A count only there. A byte
// in first_bytes is never a continuation byte, so it starts a unit.
std::size_t PikeVm::next_start(std::string_view text, std::size_t at) const {
  if (at == 0 || program_.can_start_empty) return at;
  if (program_.anchored) return NO_POSITION;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  while (at < text.size() && !program_.first_bytes[bytes[at]]) ++at;
  return at < text.size() ? at : NO_POSITION;
}

void PikeVm::new_generation() {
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
void PikeVm::add_thread(ThreadList& list, std::uint32_t start, std::uint32_t context, std::size_t at) {
  const std::vector<Inst>& insts = program_.insts;
  stack_.push_back(Frame{start, Frame::EXPLORE, 0});
  while (!stack_.empty()) {
    const Frame frame = stack_.back();
    stack_.pop_back();
    if (frame.slot != Frame::EXPLORE) {
      scratch_[frame.slot] = frame.value;
      continue;
    }
    std::uint32_t pc = frame.pc;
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
        list.pcs[list.size++] = pc;
        std::copy_n(scratch_.data(), slot_count_, list.slots.data() + pc * slot_count_);
        break;
      }
      pc = inst.next;
    }
  }
}

bool PikeVm::search(std::string_view text, std::size_t from, std::span<std::size_t> slots) {
  const std::vector<Inst>& insts = program_.insts;
  ThreadList* current = &lists_[0];
  ThreadList* next = &lists_[1];
  current->size = 0;
  new_generation();
  Cursor cursor = cursor_at(text, from);
  bool matched = false;
  for (;;) {
    if (!matched) {
      if (current->size == 0) {
        const std::size_t start = next_start(text, cursor.at);
        if (start == NO_POSITION) break;
        if (start != cursor.at) {
          cursor = cursor_at(text, start);
          new_generation();
        }
      }
      // Started last, so below every thread already running: those began
      // further left.
      if (may_start_at(text, cursor.at)) {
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

    const bool at_end = cursor.at >= text.size();
    const Cursor after = at_end ? cursor : advance(text, cursor);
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
        break;
      }
      if (at_end) continue;
      const char32_t c = cursor.current.code_point;
      const bool step = inst.op == Op::CHAR ? c == inst.arg : program_.classes[inst.arg].contains(c);
      if (!step) continue;
      std::copy_n(row, slot_count_, scratch_.begin());
      add_thread(*next, inst.next, after.context, after.at);
    }
    if (at_end) break;
    std::swap(current, next);
    cursor = after;
  }
  return matched;
}

}  // namespace quillet::core::regex
