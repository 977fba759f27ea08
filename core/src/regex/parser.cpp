/*
 * Turns pattern text into a syntax tree by recursive descent: an alternation reads concatenations,
 * a concatenation reads atoms with their quantifiers, and a group atom reads an alternation again.
 * The reader holds the position and the first error; a method that fails records it there and
 * returns false, and run() turns it into the result. Inline flags are resolved while parsing, so
 * nodes carry their effect and later passes need no flag state. The group name list, the nesting
 * depth and the word boundary mark are shared by the whole recursion. UTF-8 is checked before any
 * parsing, since the reader decodes without checking.
 */
#include "regex/parser.hpp"

#include <optional>
#include <string>
#include <utility>

#include "regex/case_fold.hpp"
#include "regex/class_parser.hpp"
#include "regex/escape_parser.hpp"
#include "regex/pattern_reader.hpp"

namespace quillet::core::regex {
namespace {

// Copied as a whole when a group opens, so that the outer values can be put back when it closes.
struct Flags {
  bool case_insensitive = false;  // i
  bool multi_line = false;        // m
  bool dot_all = false;           // s
  bool ungreedy = false;          // U
};

struct Count {
  int min = 0;
  int max = 0;
  std::size_t length = 0;  // bytes of "{n,m}"
  bool too_large = false;
};

// "{n}", "{n,}" or "{n,m}" at the start of `text`; anything else is no count,
// and the '{' is then a literal, as in Perl.
std::optional<Count> scan_count(std::string_view text) {
  Count count;
  // Starts past the '{', which is checked below before read_number first runs.
  std::size_t i = 1;
  auto read_number = [&](int& value) {
    const std::size_t begin = i;
    long long number = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      number = number * 10 + (text[i] - '0');
      // Clamping keeps the number from overflowing however many digits follow: 100001 becomes
      // 100000, and one more digit gives at most 1000009 before it is clamped again. The remaining
      // digits are still consumed, so that the closing '}' is found.
      if (number > MAX_REPEAT_COUNT) {
        count.too_large = true;
        number = MAX_REPEAT_COUNT;
      }
      ++i;
    }
    value = static_cast<int>(number);
    return i > begin;
  };
  // "{,5}" ends here, since a count needs its minimum; it is then read as literal text.
  if (text.empty() || text[0] != '{' || !read_number(count.min)) return std::nullopt;
  count.max = count.min;
  if (i < text.size() && text[i] == ',') {
    ++i;
    // With no digits read_number has stored 0, which must be replaced: "{2,}" means two or more.
    if (!read_number(count.max)) count.max = UNBOUNDED;
  }
  if (i >= text.size() || text[i] != '}') return std::nullopt;
  // For "{2,5}" i stops at 4, the index of '}', so the length is 5.
  count.length = i + 1;
  return count;
}

Node leaf(NodeKind kind) {
  Node node;
  node.kind = kind;
  return node;
}

Node class_node(SharedSet set) {
  Node node = leaf(NodeKind::CLASS);
  node.set = std::move(set);
  return node;
}

// Several items become one CONCAT or ALTERNATE; one stays itself, none is EMPTY.
Node join(NodeKind kind, std::vector<Node> items) {
  if (items.empty()) return leaf(NodeKind::EMPTY);
  if (items.size() == 1) return std::move(items.front());
  Node node = leaf(kind);
  node.children = std::move(items);
  return node;
}

// Both sets are built once, on first use, and shared by the nodes of all dots; they are const
// because a change would reach every pattern.
SharedSet dot_set(bool dot_all) {
  static const SharedSet any = std::make_shared<const CodePointSet>(CodePointSet::everything());
  static const SharedSet any_but_newline = [] {
    CodePointSet set = CodePointSet::everything();
    set.remove_range('\n', '\n');
    return std::make_shared<const CodePointSet>(std::move(set));
  }();
  return dot_all ? any : any_but_newline;
}

bool is_name_start(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool is_name_char(char c) { return is_name_start(c) || (c >= '0' && c <= '9'); }

class Parser {
 public:
  explicit Parser(std::string_view pattern) : reader_(pattern) {}

  Result<Syntax> run() {
    Syntax syntax;
    // Entry 0 stands for the whole match, so a group's number is also its index here, and the
    // capture count is the size less one.
    syntax.group_names.emplace_back();
    group_names_ = &syntax.group_names;
    if (parse_alternation(syntax.root) && !reader_.at_end()) {
      reader_.fail("unmatched )");  // the only thing that ends an alternation early
    }
    if (reader_.failed()) return make_error(reader_.error());
    syntax.capture_count = syntax.group_names.size() - 1;
    syntax.uses_word_boundary = uses_word_boundary_;
    return syntax;
  }

 private:
  bool parse_alternation(Node& out) {
    std::vector<Node> branches(1);
    if (!parse_concat(branches.back())) return false;
    while (reader_.consume('|')) {
      // An empty branch still counts: "a|" yields two branches, the second EMPTY.
      branches.emplace_back();
      if (!parse_concat(branches.back())) return false;
    }
    out = join(NodeKind::ALTERNATE, std::move(branches));
    return true;
  }

  bool parse_concat(Node& out) {
    std::vector<Node> items;
    while (!reader_.at_end() && reader_.peek() != '|' && reader_.peek() != ')') {
      // Reached for "*a" and "a|*", and also for "(?i)*", because a bare flag group leaves no atom
      // to repeat.
      if (starts_quantifier()) return reader_.fail("nothing to repeat");
      Node atom;
      bool produced = true;
      if (!parse_atom(atom, produced)) return false;
      if (!produced) continue;
      if (!parse_quantifier(atom)) return false;
      items.push_back(std::move(atom));
    }
    out = join(NodeKind::CONCAT, std::move(items));
    return true;
  }

  bool starts_quantifier() const {
    const char c = reader_.peek();
    if (reader_.at_end()) return false;
    // A '{' that opens no valid count is no quantifier, so "a{x" is three literals.
    return c == '*' || c == '+' || c == '?' || (c == '{' && scan_count(reader_.rest()));
  }

  // Wraps `atom` in a REPEAT when a quantifier follows it.
  bool parse_quantifier(Node& atom) {
    if (!starts_quantifier()) return true;
    const std::size_t start = reader_.offset();
    Node repeat = leaf(NodeKind::REPEAT);
    switch (reader_.peek()) {
      case '*': repeat.min = 0, repeat.max = UNBOUNDED; reader_.skip(1); break;
      case '+': repeat.min = 1, repeat.max = UNBOUNDED; reader_.skip(1); break;
      case '?': repeat.min = 0, repeat.max = 1; reader_.skip(1); break;
      default: {
        // starts_quantifier() has already scanned this text successfully, so the optional holds a
        // value.
        const Count count = *scan_count(reader_.rest());
        if (count.too_large) {
          return reader_.fail("repetition count above " + std::to_string(MAX_REPEAT_COUNT));
        }
        // UNBOUNDED is a marker, not a count, so it is kept out of the comparison; "{5,2}" is
        // refused.
        if (count.max != UNBOUNDED && count.max < count.min) {
          return reader_.fail("bad repetition range: the maximum is below the minimum");
        }
        repeat.min = count.min;
        repeat.max = count.max;
        reader_.skip(count.length);
      }
    }
    bool greedy = true;
    if (reader_.consume('?')) {
      greedy = false;
    } else if (reader_.peek() == '+') {
      return reader_.fail("possessive quantifiers are not supported");
    }
    if (starts_quantifier()) return reader_.fail_at(start, "nested quantifier");
    // The U flag swaps the two meanings: under it "a*" is lazy and "a*?" is greedy.
    repeat.greedy = greedy != flags_.ungreedy;
    // The atom has to move into the repeat before it is overwritten by it.
    repeat.children.push_back(std::move(atom));
    atom = std::move(repeat);
    return true;
  }

  // `produced` is false for a bare flag group such as "(?i)", which sets flags
  // and matches nothing.
  bool parse_atom(Node& out, bool& produced) {
    switch (reader_.peek()) {
      case '(':
        return parse_group(out, produced);
      case '[': {
        SharedSet set;
        if (!parse_class(reader_, flags_.case_insensitive, set)) return false;
        out = class_node(std::move(set));
        return true;
      }
      case '.':
        reader_.skip(1);
        out = class_node(dot_set(flags_.dot_all));
        return true;
      case '^':
        reader_.skip(1);
        out = leaf(flags_.multi_line ? NodeKind::LINE_START : NodeKind::TEXT_START);
        return true;
      case '$':
        reader_.skip(1);
        out = leaf(flags_.multi_line ? NodeKind::LINE_END : NodeKind::TEXT_END);
        return true;
      case '\\':
        return parse_escaped_atom(out);
      default:
        // Also takes ']' , '}' and a '{' that starts no count. The caller has checked that the
        // pattern is not at its end, so there is a code point to decode.
        out = literal(reader_.next_code_point());
        return true;
    }
  }

  bool parse_escaped_atom(Node& out) {
    Escape escape;
    if (!parse_escape(reader_, /*in_class=*/false, escape)) return false;
    switch (escape.kind) {
      case Escape::Kind::CODE_POINT:
        out = literal(escape.code_point);
        break;
      case Escape::Kind::SET:
        out = class_node(resolve_set(escape.set, escape.negated, flags_.case_insensitive));
        break;
      case Escape::Kind::ASSERTION:
        out = leaf(escape.assertion);
        if (escape.assertion == NodeKind::WORD_BOUNDARY ||
            escape.assertion == NodeKind::NOT_WORD_BOUNDARY) {
          // Pattern's build_machines() compiles the exact matcher's program up front only when
          // this is set, and for_each_match needs it for Unicode word boundaries.
          uses_word_boundary_ = true;
        }
        break;
    }
    return true;
  }

  Node literal(char32_t code_point) const {
    Node node = leaf(NodeKind::LITERAL);
    node.code_point = code_point;
    // A code point with an empty case orbit stays a plain literal even under the i flag.
    node.case_insensitive = flags_.case_insensitive && !case_orbit(code_point).empty();
    return node;
  }

  bool parse_group(Node& out, bool& produced) {
    const std::size_t start = reader_.offset();
    reader_.skip(1);
    // depth_ counts the groups already open, so 200 nested groups pass and the next is refused.
    // The test comes before the kind of group is known, so a bare "(?i)" at that depth is refused
    // too.
    if (depth_ >= MAX_NESTING_DEPTH) return reader_.fail_at(start, "groups nest too deeply");
    if (!reader_.consume('?')) return parse_capture(start, std::string(), out);
    if (reader_.consume(':')) return parse_group_body(start, flags_, out);
    // Must come before the test for '<' below, which would take "(?<=" for a badly named group.
    if (reader_.looking_at("<=") || reader_.looking_at("<!")) {
      return reader_.fail_at(start, "look-behind is not supported");
    }
    if (reader_.looking_at("=") || reader_.looking_at("!")) {
      return reader_.fail_at(start, "look-ahead is not supported");
    }
    if (reader_.looking_at("P=")) return reader_.fail_at(start, "back-references are not supported");
    if (reader_.consume("P<") || reader_.consume('<')) {
      std::string name;
      if (!parse_group_name(start, name)) return false;
      return parse_capture(start, std::move(name), out);
    }
    Flags flags = flags_;
    if (!parse_flags(start, flags)) return false;
    // Only parse_group_body puts the old flags back, so the change also crosses '|': in "(?i)a|b"
    // both letters ignore case, in "a(?i)b" only the b.
    if (reader_.consume(')')) {
      // Lasts to the end of the enclosing group.
      flags_ = flags;
      produced = false;
      return true;
    }
    // parse_flags succeeds only in front of ')' or ':', and ')' was handled above.
    reader_.skip(1);  // ':'
    return parse_group_body(start, flags, out);
  }

  bool parse_group_name(std::size_t start, std::string& name) {
    while (is_name_char(reader_.peek())) {
      name += reader_.peek();
      reader_.skip(1);
    }
    // The loop accepts digits anywhere, so a leading one, as in "1a", is caught here.
    if (name.empty() || !is_name_start(name.front()) || !reader_.consume('>')) {
      return reader_.fail_at(start, "bad group name: want a letter or _, then letters, digits, _ and >");
    }
    // Unnamed groups are stored as empty strings, which can't equal the name because it is not
    // empty by now.
    for (const std::string& existing : *group_names_) {
      if (existing == name) return reader_.fail_at(start, "duplicate group name " + name);
    }
    return true;
  }

  // "imsU", "-i", "i-s" ... up to a ')' or ':' which is left in place.
  bool parse_flags(std::size_t start, Flags& flags) {
    bool negate = false;
    bool any_on = false;
    bool any_off = false;
    for (;; reader_.skip(1)) {
      const char c = reader_.peek();
      if (reader_.at_end()) return reader_.fail_at(start, "missing )");
      if (c == ')' || c == ':') break;
      // A second '-' falls through to the flag lookup and is refused as unsupported.
      if (c == '-' && !negate) {
        negate = true;
        continue;
      }
      bool* flag = c == 'i' ? &flags.case_insensitive
                   : c == 'm' ? &flags.multi_line
                   : c == 's' ? &flags.dot_all
                   : c == 'U' ? &flags.ungreedy
                              : nullptr;
      if (flag == nullptr) return reader_.fail_at(start, "unsupported group or flag syntax");
      *flag = !negate;
      (negate ? any_off : any_on) = true;
    }
    // A '-' needs a flag after it even when others came before: "(?i-)" and "(?-)" fail, as does
    // "(?)".
    if (negate ? !any_off : !any_on) return reader_.fail_at(start, "missing flags in (?...)");
    return true;
  }

  bool parse_capture(std::size_t start, std::string name, Node& out) {
    Node capture = leaf(NodeKind::CAPTURE);
    capture.capture_index = group_names_->size();  // numbered by the opening parenthesis
    capture.name = name;
    // The name goes in before the body is parsed, so in "((a)b)" the outer group is 1 and the
    // inner 2, and an inner group reusing the outer name is found to be a duplicate.
    group_names_->push_back(std::move(name));
    capture.children.emplace_back();
    if (!parse_group_body(start, flags_, capture.children.back())) return false;
    out = std::move(capture);
    return true;
  }

  // The inside of a group and its ')'; flags set inside end with the group.
  bool parse_group_body(std::size_t start, const Flags& flags, Node& out) {
    const Flags outer = flags_;
    // `flags` may refer to flags_ itself, as it does for captures, so it must not be read again
    // once the body has been parsed.
    flags_ = flags;
    ++depth_;
    const bool parsed = parse_alternation(out);
    --depth_;
    flags_ = outer;
    if (!parsed) return false;
    // An alternation that parsed stops only at ')' or at the end of the pattern, so failing here
    // means the end was reached; the error names the opening parenthesis.
    if (!reader_.consume(')')) return reader_.fail_at(start, "missing )");
    return true;
  }

  PatternReader reader_;
  Flags flags_;
  // Points into the Syntax local to run(), so it is valid only while run() is parsing.
  std::vector<std::string>* group_names_ = nullptr;
  std::size_t depth_ = 0;
  bool uses_word_boundary_ = false;
};

}  // namespace

Result<Syntax> parse(std::string_view pattern) {
  const std::size_t invalid = find_invalid_utf8(pattern);
  if (invalid != std::string_view::npos) {
    return make_error("invalid UTF-8 in the pattern (at byte " + std::to_string(invalid) + ")");
  }
  // Each call gets a new Parser, so flags and group names never carry over between patterns.
  return Parser(pattern).run();
}

}  // namespace quillet::core::regex
