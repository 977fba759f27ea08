/*
 * Lowers a syntax tree to the flat instruction array of an ExactProgram. compile_exact() emits
 * MATCH first and the opening SAVE last; in between, Compiler walks the tree, where each call
 * takes the index of the instruction to continue at and returns the index at which its own node is
 * entered. Instructions and classes go straight into the program. Running over the instruction
 * limit sets a flag that stays set: emitting stops, the indices returned from then on mean
 * nothing, and compile_exact() must test the flag before it uses the program.
 */
#include "regex/exact_compiler.hpp"

#include <map>

#include "regex/case_fold.hpp"
#include "regex/exact_start.hpp"

namespace quillet::core::regex {
namespace {

std::uint32_t context_bit(NodeKind kind) {
  switch (kind) {
    case NodeKind::TEXT_START: return CONTEXT_TEXT_START;
    case NodeKind::TEXT_END: return CONTEXT_TEXT_END;
    case NodeKind::LINE_START: return CONTEXT_LINE_START;
    case NodeKind::LINE_END: return CONTEXT_LINE_END;
    case NodeKind::WORD_BOUNDARY: return CONTEXT_WORD_BOUNDARY;
    default: return CONTEXT_NOT_WORD_BOUNDARY;
  }
}

CharClass make_class(std::shared_ptr<const CodePointSet> set) {
  CharClass result;
  for (const CodePointRange& range : set->ranges()) {
    // 'a' is 97, so it sets bit 33 of ascii[1].
    for (char32_t c = range.first; c <= range.last && c < 0x80; ++c) result.ascii[c >> 6] |= std::uint64_t{1} << (c & 63);
  }
  result.set = std::move(set);
  return result;
}

// Builds the program back to front: each node is compiled knowing where
// its continuation starts, so no jump lists need patching afterwards.
class Compiler {
 public:
  Compiler(ExactProgram& program, std::size_t max_insts) : program_(program), max_insts_(max_insts) {}

  bool too_large() const { return too_large_; }

  // Returns the new instruction's index, or `next` once the limit is reached, so the array never
  // holds more than max_insts_ entries.
  std::uint32_t emit(Op op, std::uint32_t next, std::uint32_t arg) {
    if (program_.insts.size() >= max_insts_) too_large_ = true;
    if (too_large_) return next;
    program_.insts.push_back(Inst{op, next, arg});
    return static_cast<std::uint32_t>(program_.insts.size() - 1);
  }

  std::uint32_t compile(const Node& node, std::uint32_t next) {
    if (too_large_) return next;
    switch (node.kind) {
      case NodeKind::EMPTY: return next;
      case NodeKind::LITERAL:
        if (node.case_insensitive) return emit(Op::SET, next, orbit_class(node.code_point));
        return emit(Op::CHAR, next, static_cast<std::uint32_t>(node.code_point));
      case NodeKind::CLASS: return emit(Op::SET, next, set_class(node.set));
      case NodeKind::TEXT_START:
      case NodeKind::TEXT_END:
      case NodeKind::LINE_START:
      case NodeKind::LINE_END:
      case NodeKind::WORD_BOUNDARY:
      case NodeKind::NOT_WORD_BOUNDARY: return emit(Op::ASSERT, next, context_bit(node.kind));
      case NodeKind::CAPTURE: {
        // Group k owns slots 2k and 2k+1, so group 3 uses 6 and 7. The closing SAVE is emitted
        // first because the body continues at it.
        const auto slot = static_cast<std::uint32_t>(2 * node.capture_index);
        const std::uint32_t body = compile(node.children[0], emit(Op::SAVE, next, slot + 1));
        return emit(Op::SAVE, body, slot);
      }
      case NodeKind::CONCAT:
        for (auto it = node.children.rbegin(); it != node.children.rend(); ++it) next = compile(*it, next);
        return next;
      case NodeKind::ALTERNATE: {
        std::vector<std::uint32_t> starts;
        starts.reserve(node.children.size());
        for (const Node& child : node.children) starts.push_back(compile(child, next));
        std::uint32_t chain = starts.back();
        // For a|b|c this makes split(b, c), then split(a, that). SPLIT tries `next` first, so
        // earlier alternatives win. A single child gets no split.
        for (std::size_t i = starts.size() - 1; i-- > 0;) chain = emit(Op::SPLIT, starts[i], chain);
        return chain;
      }
      case NodeKind::REPEAT: return compile_repeat(node, next);
    }
    return next;
  }

 private:
  // x{n,m} = n copies of x, then m-n nested optional copies (x(x(x)?)?)?;
  // x{n,} = n-1 copies, then x+. Same shapes and preferences as RE2 uses.
  std::uint32_t compile_repeat(const Node& node, std::uint32_t next) {
    const Node& body = node.children[0];
    // x{0} emits nothing, so groups inside it have no SAVE and stay unset.
    if (node.max == 0) return next;
    std::uint32_t tail = next;
    int copies = node.min;
    if (node.max == UNBOUNDED) {
      if (node.min == 0) return star(body, node.greedy, next);
      tail = plus(body, node.greedy, next);
      copies = node.min - 1;
    } else {
      for (int i = node.min; i < node.max && !too_large_; ++i) {
        // x{2,4} comes here twice. Declining a copy jumps to `next`, past all the remaining
        // copies, and not into the inner one; two plain copies are then put in front below.
        tail = split(node.greedy, compile(body, tail), next);
      }
    }
    for (int i = 0; i < copies && !too_large_; ++i) tail = compile(body, tail);
    return tail;
  }

  // x* is one loop around x, entered and re-entered at the same split. When
  // x can match empty that loop would let lower-priority paths through the
  // closure first, so then it is (x+)?, as RE2 compiles it.
  std::uint32_t star(const Node& body, bool greedy, std::uint32_t next) {
    if (can_match_empty(body)) return split(greedy, plus(body, greedy, next), next);
    return loop(body, greedy, next).split;
  }

  // Entered at the body and not at the split, so x has to match once before the loop can be left.
  std::uint32_t plus(const Node& body, bool greedy, std::uint32_t next) { return loop(body, greedy, next).body; }

  struct Loop {
    std::uint32_t split;  // chooses between another round and `next`
    std::uint32_t body;
  };

  Loop loop(const Node& body, bool greedy, std::uint32_t next) {
    // The body needs this index to loop back to before its own start is known, so the split is
    // emitted with dummy targets and filled in below.
    const std::uint32_t split = emit(Op::SPLIT, next, next);
    // emit() has returned `next` here, and writing to insts[split] would overwrite the
    // continuation's instruction.
    if (too_large_) return Loop{next, next};
    const std::uint32_t start = compile(body, split);
    program_.insts[split] = greedy ? Inst{Op::SPLIT, start, next} : Inst{Op::SPLIT, next, start};
    return Loop{split, start};
  }

  std::uint32_t split(bool greedy, std::uint32_t body, std::uint32_t next) {
    return greedy ? emit(Op::SPLIT, body, next) : emit(Op::SPLIT, next, body);
  }

  // Copies of a repeated body share one class per set.
  std::uint32_t set_class(const std::shared_ptr<const CodePointSet>& set) {
    // The index is the size before the push, so the class must be pushed right after. Keying by
    // address works because the stored class keeps its set alive, so no later set can reuse the
    // address.
    auto [it, added] = class_of_set_.try_emplace(set.get(), program_.classes.size());
    if (added) program_.classes.push_back(make_class(set));
    return it->second;
  }

  std::uint32_t orbit_class(char32_t code_point) {
    auto [it, added] = class_of_orbit_.try_emplace(code_point, program_.classes.size());
    if (added) {
      auto orbit = std::make_shared<CodePointSet>();
      for (char32_t member : case_orbit(code_point)) orbit->add(member);
      program_.classes.push_back(make_class(std::move(orbit)));
    }
    return it->second;
  }

  ExactProgram& program_;
  std::size_t max_insts_;
  bool too_large_ = false;
  std::map<const CodePointSet*, std::uint32_t> class_of_set_;
  std::map<char32_t, std::uint32_t> class_of_orbit_;
};

// Looks at the whole tree, including bodies that x{0} drops from the program, so it can say yes
// when no such instruction was emitted.
bool uses_kind(const Node& node, NodeKind kind) {
  if (node.kind == kind) return true;
  for (const Node& child : node.children) {
    if (uses_kind(child, kind)) return true;
  }
  return false;
}

}  // namespace

bool can_match_empty(const Node& node) {
  switch (node.kind) {
    case NodeKind::LITERAL:
    case NodeKind::CLASS: return false;
    case NodeKind::CAPTURE: return can_match_empty(node.children[0]);
    case NodeKind::CONCAT:
      for (const Node& child : node.children) {
        if (!can_match_empty(child)) return false;
      }
      return true;
    case NodeKind::ALTERNATE:
      for (const Node& child : node.children) {
        if (can_match_empty(child)) return true;
      }
      return false;
    case NodeKind::REPEAT: return node.min == 0 || can_match_empty(node.children[0]);
    default: return true;  // EMPTY and the assertions
  }
}

Result<ExactProgram> compile_exact(const Syntax& syntax) {
  ExactProgram program;
  program.capture_count = syntax.capture_count;
  // With one capture group this is 2^22 / 4 = 1048576 instructions.
  const std::size_t max_insts = MAX_EXACT_CELLS / (2 * (syntax.capture_count + 1));
  Compiler compiler(program, max_insts);
  const std::uint32_t match = compiler.emit(Op::MATCH, 0, 0);
  const std::uint32_t body = compiler.compile(syntax.root, compiler.emit(Op::SAVE, match, 1));
  program.start = compiler.emit(Op::SAVE, body, 0);
  if (compiler.too_large()) {
    return make_error("pattern too large for exact word boundaries once counted repetition is expanded");
  }
  program.uses_word_boundary = syntax.uses_word_boundary;
  program.uses_not_word_boundary = uses_kind(syntax.root, NodeKind::NOT_WORD_BOUNDARY);
  analyse_start(program);
  return program;
}

}  // namespace quillet::core::regex
