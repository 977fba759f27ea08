#include "regex/re2_emitter.hpp"

#include <algorithm>
#include <cstdio>

#include "regex/case_fold.hpp"

namespace quillet::core::regex {
namespace {

// RE2 refuses a counted repetition above 1000, and nested counts whose
// product exceeds 1000: each count divides what is left for those inside it.
constexpr int RE2_REPEAT_BUDGET = 1000;
// Far beyond any pattern RE2 could compile within its memory limit.
constexpr std::size_t MAX_EMITTED_BYTES = 8u << 20;
// RE2 writes x{n,m} as n copies of x followed by m-n nested optional ones,
// and its compile time grows faster than linearly in the optional copies:
// about 0.1 s for 10,000, a second for 20,000 and 20 s for 70,000.
constexpr long long MAX_OPTIONAL_COPIES = 10000;

bool is_ascii_alnum(char32_t c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

void append_code_point(std::string& out, char32_t c) {
  if (is_ascii_alnum(c)) {
    out += static_cast<char>(c);
    return;
  }
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "\\x{%X}", static_cast<unsigned>(c));
  out += buffer;
}

void append_set(std::string& out, const CodePointSet& set) {
  if (set.empty()) {
    // Matches nothing; RE2 takes this form of the empty class.
    out += "[^\\x00-\\x{10FFFF}]";
    return;
  }
  out += '[';
  for (const CodePointRange& range : set.ranges()) {
    append_code_point(out, range.first);
    if (range.last == range.first) continue;
    if (range.last > range.first + 1) out += '-';
    append_code_point(out, range.last);
  }
  out += ']';
}

std::string quantifier(int min, int max, bool greedy) {
  std::string q;
  if (min == 0 && max == UNBOUNDED) {
    q = "*";
  } else if (min == 1 && max == UNBOUNDED) {
    q = "+";
  } else if (min == 0 && max == 1) {
    q = "?";
  } else if (max == UNBOUNDED) {
    q = "{" + std::to_string(min) + ",}";
  } else if (min == max) {
    q = "{" + std::to_string(min) + "}";
  } else {
    q = "{" + std::to_string(min) + "," + std::to_string(max) + "}";
  }
  if (!greedy) q += '?';
  return q;
}

// What RE2 divides the budget by for this repeat.
int repeat_weight(const Node& repeat) {
  return repeat.max == UNBOUNDED ? repeat.min : repeat.max;
}

// The product of counts along the most demanding path inside `node`, capped
// just above the budget.
int repeat_need(const Node& node) {
  int need = 1;
  for (const Node& child : node.children) need = std::max(need, repeat_need(child));
  if (node.kind == NodeKind::REPEAT && repeat_weight(node) > 1) {
    const long long product = static_cast<long long>(need) * repeat_weight(node);
    need = static_cast<int>(std::min<long long>(product, RE2_REPEAT_BUDGET + 1));
  }
  return need;
}

// The optional copies RE2 makes for `node`: each bounded repeat adds its
// max - min, each unbounded one a loop, and a repeat's body counts once per
// copy of it. Stops counting just past the limit.
long long optional_copies(const Node& node) {
  long long inside = 0;
  for (const Node& child : node.children) {
    inside = std::min(inside + optional_copies(child), MAX_OPTIONAL_COPIES + 1);
  }
  if (node.kind != NodeKind::REPEAT) return inside;
  const long long own = node.max == UNBOUNDED ? 1 : node.max - node.min;
  const long long copies = node.max == UNBOUNDED ? node.min + 1LL : node.max;
  return std::min(own + copies * inside, MAX_OPTIONAL_COPIES + 1);
}

// Nodes that the emitter writes as one RE2 atom, so a quantifier can follow
// them without a (?:...) around them.
bool is_atom(const Node& node) {
  return node.kind == NodeKind::LITERAL || node.kind == NodeKind::CLASS ||
         node.kind == NodeKind::CAPTURE || node.kind == NodeKind::ALTERNATE;
}

bool has_capture(const Node& node) {
  if (node.kind == NodeKind::CAPTURE) return true;
  return std::any_of(node.children.begin(), node.children.end(), has_capture);
}

class Emitter {
 public:
  bool too_large() const { return too_large_; }

  // `budget` is what RE2 has left for counts at this depth; with `captures`
  // false, groups are written non-capturing (a copy of a repeated body).
  void emit(const Node& node, int budget, bool captures, std::string& out) {
    if (out.size() > MAX_EMITTED_BYTES) too_large_ = true;
    if (too_large_) return;
    switch (node.kind) {
      case NodeKind::EMPTY: out += "(?:)"; break;
      case NodeKind::LITERAL:
        if (node.case_insensitive) {
          CodePointSet orbit;
          for (char32_t member : case_orbit(node.code_point)) orbit.add(member);
          append_set(out, orbit);
        } else {
          append_code_point(out, node.code_point);
        }
        break;
      case NodeKind::CLASS: append_set(out, *node.set); break;
      case NodeKind::TEXT_START: out += "\\A"; break;
      case NodeKind::TEXT_END: out += "\\z"; break;
      case NodeKind::LINE_START: out += "(?m:^)"; break;
      case NodeKind::LINE_END: out += "(?m:$)"; break;
      case NodeKind::WORD_BOUNDARY: out += "\\b"; break;
      case NodeKind::NOT_WORD_BOUNDARY: out += "\\B"; break;
      case NodeKind::CAPTURE:
        out += !captures ? "(?:" : node.name.empty() ? "(" : "(?P<" + node.name + ">";
        emit(node.children[0], budget, captures, out);
        out += ')';
        break;
      case NodeKind::CONCAT:
        for (const Node& child : node.children) emit(child, budget, captures, out);
        break;
      case NodeKind::ALTERNATE:
        out += "(?:";
        for (std::size_t i = 0; i < node.children.size(); ++i) {
          if (i > 0) out += '|';
          emit(node.children[i], budget, captures, out);
        }
        out += ')';
        break;
      case NodeKind::REPEAT: emit_repeat(node, budget, captures, out); break;
    }
  }

 private:
  void emit_repeat(const Node& node, int budget, bool captures, std::string& out) {
    const Node& body = node.children[0];
    const int weight = repeat_weight(node);
    if (weight <= budget) {
      emit_atom(body, weight > 1 ? budget / weight : budget, captures, out);
      out += quantifier(node.min, node.max, node.greedy);
      return;
    }
    if (!captures || !has_capture(body)) {
      emit_pieces(body, node.min, node.max, node.greedy, budget, out);
      return;
    }
    // Only one copy may hold the groups, and RE2 reports a repeated group's
    // last iteration, so that copy is the last iteration: x{n,m} = x'{n-1,m-1} x.
    const int rest_max = node.max == UNBOUNDED ? UNBOUNDED : node.max - 1;
    if (node.min > 0) {
      emit_pieces(body, node.min - 1, rest_max, node.greedy, budget, out);
      emit(body, budget, true, out);
      return;
    }
    out += "(?:";
    emit_pieces(body, 0, rest_max, node.greedy, budget, out);
    emit(body, budget, true, out);
    out += node.greedy ? ")?" : ")??";
  }

  // body{min,max} written as pieces RE2 accepts, keeping the order in which
  // counts are preferred: greedy x{0,k} = (?:x{p}x{0,k-p}|x{0,p-1}),
  // lazy x{0,k} = (?:x{0,p-1}?|x{p}x{0,k-p}?), unrolled rather than recursed.
  void emit_pieces(const Node& body, int min, int max, bool greedy, int budget, std::string& out) {
    const int piece = std::max(1, budget / repeat_need(body));
    std::string copy;
    emit_atom(body, budget / piece, false, copy);
    const std::string full = piece == 1 ? copy : copy + "{" + std::to_string(piece) + "}";
    for (int left = min; left > 0 && !overflowed(out); left -= piece) {
      out += left >= piece ? full : copy + quantifier(left, left, true);
    }
    if (max == UNBOUNDED) {
      out += copy + quantifier(0, UNBOUNDED, greedy);
      return;
    }
    int optional = max - min;
    if (optional == 0) return;
    const std::string fewer = piece == 1 ? std::string() : copy + quantifier(0, piece - 1, greedy);
    int levels = 0;
    for (; optional > piece && !overflowed(out); optional -= piece, ++levels) {
      out += greedy ? "(?:" + full : "(?:" + fewer + "|" + full;
    }
    out += copy + quantifier(0, optional, greedy);
    for (int i = 0; i < levels && !overflowed(out); ++i) out += greedy ? "|" + fewer + ")" : ")";
  }

  void emit_atom(const Node& node, int budget, bool captures, std::string& out) {
    if (is_atom(node)) {
      emit(node, budget, captures, out);
      return;
    }
    out += "(?:";
    emit(node, budget, captures, out);
    out += ')';
  }

  bool overflowed(const std::string& out) {
    if (out.size() > MAX_EMITTED_BYTES) too_large_ = true;
    return too_large_;
  }

  bool too_large_ = false;
};

}  // namespace

Result<std::string> emit_re2(const Node& root) {
  if (optional_copies(root) > MAX_OPTIONAL_COPIES) {
    return make_error("pattern too large once counted repetition is expanded");
  }
  Emitter emitter;
  std::string out;
  emitter.emit(root, RE2_REPEAT_BUDGET, true, out);
  if (emitter.too_large()) return make_error("pattern too large once counted repetition is expanded");
  return out;
}

}  // namespace quillet::core::regex
