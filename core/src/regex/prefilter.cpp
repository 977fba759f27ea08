/*
 * Turns a parsed pattern into what a byte-level prefilter scan needs: an expression that matches
 * at least wherever the pattern does, and byte counts that limit how far back from a reported end
 * a match can begin. Separate recursive walks over the same Node tree do the work, one writing
 * text, others measuring length, one cutting the tree. The cut yields a leading part of finite
 * length for patterns with no longest match, and the measuring walks then decide whether that part
 * is worth having. Failure or the lack of a bound travels inside as false or a sentinel and leaves
 * as nullopt.
 */
#include "regex/prefilter.hpp"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "regex/case_fold.hpp"

namespace quillet::core::regex {
namespace {

std::size_t utf8_length(char32_t c) {
  if (c < 0x80) return 1;
  if (c < 0x800) return 2;
  if (c < 0x10000) return 3;
  return 4;
}

// Writing bytes as hex escapes keeps characters such as '.' or '*' from being read as operators.
// An escape takes four characters plus the terminator, so the buffer has room.
void append_byte(std::string& out, unsigned value) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "\\x%02X", value & 0xFFu);
  out += buffer;
}

// U+00E9 takes the two-byte branch: 0xC0 | 3 is C3 and 0x80 | 0x29 is A9, giving \xC3\xA9.
void append_utf8_bytes(std::string& out, char32_t c) {
  unsigned char bytes[4];
  std::size_t n = 0;
  if (c < 0x80) {
    bytes[n++] = static_cast<unsigned char>(c);
  } else if (c < 0x800) {
    bytes[n++] = static_cast<unsigned char>(0xC0 | (c >> 6));
    bytes[n++] = static_cast<unsigned char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    bytes[n++] = static_cast<unsigned char>(0xE0 | (c >> 12));
    bytes[n++] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
    bytes[n++] = static_cast<unsigned char>(0x80 | (c & 0x3F));
  } else {
    bytes[n++] = static_cast<unsigned char>(0xF0 | (c >> 18));
    bytes[n++] = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
    bytes[n++] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
    bytes[n++] = static_cast<unsigned char>(0x80 | (c & 0x3F));
  }
  for (std::size_t i = 0; i < n; ++i) append_byte(out, bytes[i]);
}

// UTF-8 encodes a character above U+007F entirely in bytes 80 to FF, four at most, so this covers
// them all. It accepts far more than a given class does, which costs extra candidates but loses no
// match.
constexpr const char* ANY_NON_ASCII = "[\\x80-\\xFF]{1,4}";

// Appends a superset of `node` to `out`. Dropping assertions and widening classes may add matches
// but must not remove one, since the exact matcher looks only where the scan points. On false,
// `out` holds a half-written expression that has to be discarded.
bool emit(const Node& node, std::string& out) {
  switch (node.kind) {
    case NodeKind::EMPTY:
    case NodeKind::TEXT_START:
    case NodeKind::TEXT_END:
    case NodeKind::LINE_START:
    case NodeKind::LINE_END:
    case NodeKind::WORD_BOUNDARY:
    case NodeKind::NOT_WORD_BOUNDARY:
      out += "(?:)";
      return true;
    case NodeKind::LITERAL: {
      if (!node.case_insensitive) {
        append_utf8_bytes(out, node.code_point);
        return true;
      }
      out += "(?:";
      bool first = true;
      for (char32_t member : case_orbit(node.code_point)) {
        if (!first) out += '|';
        first = false;
        append_utf8_bytes(out, member);
      }
      out += ')';
      return true;
    }
    case NodeKind::CLASS: {
      const CodePointSet& set = *node.set;
      // A class without members has no bracket form, so the whole emission fails, even if this is
      // just one branch of an alternation.
      if (set.empty()) return false;
      std::string ascii;
      bool non_ascii = false;
      for (const CodePointRange& range : set.ranges()) {
        if (range.last >= 0x80) non_ascii = true;
        if (range.first >= 0x80) continue;
        append_byte(ascii, static_cast<unsigned>(range.first));
        // A range may straddle the ASCII limit: 0x70 to 0x100 contributes \x70-\x7F here and has
        // already set non_ascii for the rest.
        const char32_t last = std::min<char32_t>(range.last, 0x7F);
        if (last != range.first) {
          ascii += '-';
          append_byte(ascii, static_cast<unsigned>(last));
        }
      }
      if (ascii.empty()) {
        out += "(?:";
        out += ANY_NON_ASCII;
        out += ')';
      } else if (!non_ascii) {
        out += '[' + ascii + ']';
      } else {
        out += "(?:[" + ascii + "]|" + ANY_NON_ASCII + ")";
      }
      return true;
    }
    case NodeKind::CAPTURE:
      out += "(?:";
      if (!emit(node.children[0], out)) return false;
      out += ')';
      return true;
    case NodeKind::CONCAT:
      out += "(?:";
      for (const Node& child : node.children) {
        if (!emit(child, out)) return false;
      }
      out += ')';
      return true;
    case NodeKind::ALTERNATE: {
      out += "(?:";
      for (std::size_t i = 0; i < node.children.size(); ++i) {
        if (i > 0) out += '|';
        if (!emit(node.children[i], out)) return false;
      }
      out += ')';
      return true;
    }
    case NodeKind::REPEAT: {
      // The group makes the quantifier cover the whole child; without it, a repeated two-byte
      // character would repeat just its last byte.
      out += "(?:";
      if (!emit(node.children[0], out)) return false;
      out += ')';
      if (node.max == UNBOUNDED) {
        out += node.min == 0 ? "*" : node.min == 1 ? "+" : "{" + std::to_string(node.min) + ",}";
      } else {
        out += "{" + std::to_string(node.min) + "," + std::to_string(node.max) + "}";
      }
      return true;
    }
  }
  return false;
}

// Stands both for no limit and for a sum or product too large to represent, so callers treat the
// two alike.
constexpr std::size_t UNBOUNDED_BYTES = std::numeric_limits<std::size_t>::max();

std::size_t saturating_add(std::size_t a, std::size_t b) {
  return a > UNBOUNDED_BYTES - b ? UNBOUNDED_BYTES : a + b;
}

// Upper bound on the bytes a match of `node` spans; zero-width nodes count 0. It must not come out
// too small, or the start of a real match would fall outside the range derived from it.
std::size_t max_bytes(const Node& node) {
  switch (node.kind) {
    case NodeKind::LITERAL: {
      std::size_t longest = utf8_length(node.code_point);
      if (node.case_insensitive) {
        // Case variants can differ in length: an orbit holding both k (1 byte) and the Kelvin sign
        // U+212A (3 bytes) gives 3.
        for (char32_t member : case_orbit(node.code_point)) longest = std::max(longest, utf8_length(member));
      }
      return longest;
    }
    case NodeKind::CLASS:
      // Relies on the ranges being in ascending order: encoded length grows with the code point,
      // so the last one is the longest.
      return node.set->empty() ? 0 : utf8_length(node.set->ranges().back().last);
    case NodeKind::CAPTURE:
      return max_bytes(node.children[0]);
    case NodeKind::CONCAT: {
      std::size_t total = 0;
      for (const Node& child : node.children) total = saturating_add(total, max_bytes(child));
      return total;
    }
    case NodeKind::ALTERNATE: {
      std::size_t longest = 0;
      for (const Node& child : node.children) longest = std::max(longest, max_bytes(child));
      return longest;
    }
    case NodeKind::REPEAT: {
      const std::size_t one = max_bytes(node.children[0]);
      // Comes before the unbounded test because repeating something zero-width without limit still
      // spans no bytes.
      if (one == 0) return 0;
      if (node.max == UNBOUNDED || one == UNBOUNDED_BYTES) return UNBOUNDED_BYTES;
      const auto count = static_cast<std::size_t>(node.max);
      return one > UNBOUNDED_BYTES / count ? UNBOUNDED_BYTES : one * count;
    }
    default:
      return 0;
  }
}

constexpr std::size_t MIN_HEAD_BYTES = 3;

// Lower bound that counts one byte per literal or class whatever its encoded length, so it really
// counts characters.
std::size_t min_bytes(const Node& node) {
  switch (node.kind) {
    case NodeKind::LITERAL:
    case NodeKind::CLASS:
      return 1;
    case NodeKind::CAPTURE:
      return min_bytes(node.children[0]);
    case NodeKind::CONCAT: {
      std::size_t total = 0;
      for (const Node& child : node.children) total = saturating_add(total, min_bytes(child));
      return total;
    }
    case NodeKind::ALTERNATE: {
      std::size_t shortest = UNBOUNDED_BYTES;
      for (const Node& child : node.children) shortest = std::min(shortest, min_bytes(child));
      return shortest;
    }
    case NodeKind::REPEAT: {
      const std::size_t one = min_bytes(node.children[0]);
      const auto count = static_cast<std::size_t>(node.min);
      // The zero test keeps an optional repeat away from the division; its result is then one * 0
      // = 0.
      return count != 0 && one > UNBOUNDED_BYTES / count ? UNBOUNDED_BYTES : one * count;
    }
    default:
      return 0;
  }
}

// The head of `node` (see bounded_head); `complete` is false when the head
// stops short of the node's end, so nothing after it may be appended.
Node head_of(const Node& node, bool& complete) {
  complete = true;
  switch (node.kind) {
    case NodeKind::CAPTURE:
      return head_of(node.children[0], complete);
    case NodeKind::CONCAT: {
      Node out;
      out.kind = NodeKind::CONCAT;
      for (const Node& child : node.children) {
        bool child_complete = true;
        out.children.push_back(head_of(child, child_complete));
        // The incomplete child's own head is kept, but a later sibling would not directly follow
        // it in the text.
        if (!child_complete) {
          complete = false;
          break;
        }
      }
      if (out.children.size() == 1) return std::move(out.children[0]);
      return out;
    }
    case NodeKind::ALTERNATE: {
      Node out;
      out.kind = NodeKind::ALTERNATE;
      for (const Node& child : node.children) {
        bool child_complete = true;
        out.children.push_back(head_of(child, child_complete));
        // One cut branch makes the whole alternation incomplete. In (ab|cd+)e the head is ab or
        // cd, and e is left off because more d's may come before it.
        complete = complete && child_complete;
      }
      return out;
    }
    case NodeKind::REPEAT: {
      // A bounded repeat is kept whole and leaves `complete` true, so the enclosing sequence can
      // go on past it.
      if (max_bytes(node) != UNBOUNDED_BYTES) return node;
      complete = false;
      // x{m,}: the first m copies, each cut to its own head.
      bool child_complete = true;
      Node child = head_of(node.children[0], child_complete);
      Node out;
      if (node.min == 0) return out;  // EMPTY
      // With the first copy already cut short, a second cannot be joined on: (ab+){2,} yields just
      // ab.
      if (!child_complete) return child;
      out.kind = NodeKind::REPEAT;
      out.min = node.min;
      out.max = node.min;
      out.children.push_back(std::move(child));
      return out;
    }
    default:
      return node;
  }
}

}  // namespace

// For foo.*bar the head is foo, whose minimum of 3 reaches MIN_HEAD_BYTES; fo.*bar gives 2 and so
// nullopt.
std::optional<Node> bounded_head(const Node& root) {
  bool complete = true;
  Node head = head_of(root, complete);
  // A pattern that opens with an optional unbounded part, such as a*b, has an empty head and is
  // refused here. The length is measured again because large required counts can still saturate it
  // after the cut.
  if (may_match_empty(head) || max_bytes(head) == UNBOUNDED_BYTES) return std::nullopt;
  // A head of one or two characters ends almost everywhere in ordinary
  // text and would tell nothing for the cost of reporting it.
  if (min_bytes(head) < MIN_HEAD_BYTES) return std::nullopt;
  return head;
}

std::optional<std::string> emit_prefilter(const Node& root) {
  std::string out;
  if (!emit(root, out)) return std::nullopt;
  return out;
}

std::optional<std::size_t> max_match_bytes(const Node& root) {
  const std::size_t bytes = max_bytes(root);
  if (bytes == UNBOUNDED_BYTES) return std::nullopt;
  return bytes;
}

// Errs towards true: assertions count as empty even where they would fail. A sequence needs all
// its children to be empty-capable, an alternation just one.
bool may_match_empty(const Node& node) {
  switch (node.kind) {
    case NodeKind::LITERAL:
    case NodeKind::CLASS:
      return false;
    case NodeKind::CAPTURE:
      return may_match_empty(node.children[0]);
    case NodeKind::CONCAT:
      return std::all_of(node.children.begin(), node.children.end(), may_match_empty);
    case NodeKind::ALTERNATE:
      return std::any_of(node.children.begin(), node.children.end(), may_match_empty);
    case NodeKind::REPEAT:
      return node.min == 0 || may_match_empty(node.children[0]);
    default:
      return true;
  }
}

}  // namespace quillet::core::regex
