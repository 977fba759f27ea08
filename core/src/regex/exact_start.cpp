#include "regex/exact_start.hpp"

#include <algorithm>
#include <vector>

namespace quillet::core::regex {
namespace {

// The first byte of the UTF-8 form of `c`; increases with `c`, so a range of
// code points at or above 0x80 begins with a range of lead bytes.
unsigned lead_byte(char32_t c) {
  if (c < 0x80) return c;
  if (c < 0x800) return 0xC0 | (c >> 6);
  if (c < 0x10000) return 0xE0 | (c >> 12);
  return 0xF0 | (c >> 18);
}

void mark_range(std::array<bool, 256>& bytes, char32_t first, char32_t last) {
  last = std::min(last, MAX_CODE_POINT);
  for (char32_t c = first; c <= last && c < 0x80; ++c) bytes[c] = true;
  first = std::max<char32_t>(first, 0x80);
  if (first > last) return;
  for (unsigned b = lead_byte(first); b <= lead_byte(last); ++b) bytes[b] = true;
}

}  // namespace

void analyse_start(ExactProgram& program) {
  // Walk the empty-width steps from the start. Assertions other than \A are
  // taken as passable, which can only widen the sets.
  std::vector<bool> seen(program.insts.size());
  std::vector<std::uint32_t> pending{program.start};
  bool consumes = false;
  program.first_bytes.fill(false);
  program.can_start_empty = false;
  while (!pending.empty()) {
    const std::uint32_t pc = pending.back();
    pending.pop_back();
    if (seen[pc]) continue;
    seen[pc] = true;
    const Inst& inst = program.insts[pc];
    switch (inst.op) {
      case Op::CHAR:
        consumes = true;
        mark_range(program.first_bytes, inst.arg, inst.arg);
        break;
      case Op::SET:
        consumes = true;
        for (const CodePointRange& range : program.classes[inst.arg].set->ranges()) {
          mark_range(program.first_bytes, range.first, range.last);
        }
        break;
      case Op::ASSERT:
        // Past \A only offset 0 remains, which a search always tries.
        if (inst.arg != CONTEXT_TEXT_START) pending.push_back(inst.next);
        break;
      case Op::SAVE: pending.push_back(inst.next); break;
      case Op::SPLIT:
        pending.push_back(inst.next);
        pending.push_back(inst.arg);
        break;
      case Op::MATCH: program.can_start_empty = true; break;
    }
  }
  program.anchored = !consumes && !program.can_start_empty;

  // An assertion reached before any branch guards every match.
  program.start_context = 0;
  for (std::uint32_t pc = program.start; program.insts[pc].op == Op::SAVE || program.insts[pc].op == Op::ASSERT;
       pc = program.insts[pc].next) {
    if (program.insts[pc].op == Op::ASSERT) {
      program.start_context = program.insts[pc].arg;
      break;
    }
  }
}

}  // namespace quillet::core::regex
