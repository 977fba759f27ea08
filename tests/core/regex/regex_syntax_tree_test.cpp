// The syntax tree the front end hands to matchers: flags resolved into nodes.
#include <gtest/gtest.h>

#include "regex/parser.hpp"

namespace quillet::core::regex {
namespace {

// Inspects the tree that parse builds, with no matching involved. parsed unwraps the result; on a
// parse error it records a test failure and returns a default Syntax, so the caller carries on.
// The tests then read node kinds and fields directly, using kinds to compare the children of a
// node in one step.
Syntax parsed(std::string_view pattern) {
  Result<Syntax> syntax = parse(pattern);
  if (!syntax) {
    ADD_FAILURE() << pattern << ": " << syntax.error();
    return Syntax{};
  }
  return std::move(syntax.value());
}

// Looks one level down only: a nested group shows up as its own kind, without its contents.
std::vector<NodeKind> kinds(const Node& node) {
  std::vector<NodeKind> result;
  for (const Node& child : node.children) result.push_back(child.kind);
  return result;
}

TEST(RegexSyntaxTree, AnchorsCarryTheMultiLineFlag) {
  const struct {
    std::string_view pattern;
    std::vector<NodeKind> expected;
  } cases[] = {
      {"^$", {NodeKind::TEXT_START, NodeKind::TEXT_END}},
      {"(?m)^$", {NodeKind::LINE_START, NodeKind::LINE_END}},
      {"(?m:^)$", {NodeKind::LINE_START, NodeKind::TEXT_END}},
      {"\\A\\z", {NodeKind::TEXT_START, NodeKind::TEXT_END}},
      {"\\b\\B", {NodeKind::WORD_BOUNDARY, NodeKind::NOT_WORD_BOUNDARY}},
  };
  for (const auto& row : cases) {
    const Syntax syntax = parsed(row.pattern);
    // Checked separately because kinds would give the same list for a sequence and an alternation
    // of the same children.
    EXPECT_EQ(syntax.root.kind, NodeKind::CONCAT) << row.pattern;
    EXPECT_EQ(kinds(syntax.root), row.expected) << row.pattern;
  }
}

TEST(RegexSyntaxTree, RepeatsCarryCountsAndPreference) {
  const struct {
    std::string_view pattern;
    int min;
    int max;
    bool greedy;
  } cases[] = {
      {"a*", 0, UNBOUNDED, true},   {"a+?", 1, UNBOUNDED, false}, {"a?", 0, 1, true},
      {"a{3}", 3, 3, true},         {"a{2,}", 2, UNBOUNDED, true}, {"a{2,5}?", 2, 5, false},
      {"(?U)a*", 0, UNBOUNDED, false}, {"(?U)a*?", 0, UNBOUNDED, true}, {"a{5000}", 5000, 5000, true},
  };
  for (const auto& row : cases) {
    // Binding to a member of the returned temporary keeps the whole Syntax alive until the end of
    // the loop body.
    const Node& repeat = parsed(row.pattern).root;
    ASSERT_EQ(repeat.kind, NodeKind::REPEAT) << row.pattern;
    EXPECT_EQ(repeat.min, row.min) << row.pattern;
    EXPECT_EQ(repeat.max, row.max) << row.pattern;
    EXPECT_EQ(repeat.greedy, row.greedy) << row.pattern;
    // A count stays a number on the node: a{5000} still has a single child, not 5000 copies. The
    // ASSERT also guards the index below.
    ASSERT_EQ(repeat.children.size(), 1u);
    EXPECT_EQ(repeat.children[0].kind, NodeKind::LITERAL);
  }
}

TEST(RegexSyntaxTree, CapturesAreNumberedByOpeningParenthesisAndNamed) {
  const Syntax syntax = parsed("((?<a>x)(?:y)(?P<b>z))");
  EXPECT_EQ(syntax.capture_count, 3u);
  // There is one entry more than there are captures, so each name sits at its group's own number:
  // a at 2, b at 3.
  EXPECT_EQ(syntax.group_names, (std::vector<std::string>{"", "", "a", "b"}));
  const Node& outer = syntax.root;
  ASSERT_EQ(outer.kind, NodeKind::CAPTURE);
  EXPECT_EQ(outer.capture_index, 1u);
  const Node& inner = outer.children.at(0);
  // (?:y) takes no number and leaves no node of its own, just the literal.
  ASSERT_EQ(kinds(inner), (std::vector<NodeKind>{NodeKind::CAPTURE, NodeKind::LITERAL, NodeKind::CAPTURE}));
  EXPECT_EQ(inner.children[0].capture_index, 2u);
  EXPECT_EQ(inner.children[0].name, "a");
  EXPECT_EQ(inner.children[2].capture_index, 3u);
  EXPECT_EQ(inner.children[2].name, "b");
}

TEST(RegexSyntaxTree, CaseInsensitivityIsResolvedIntoLiteralsAndSets) {
  const Node k = parsed("(?i)k").root;
  EXPECT_EQ(k.kind, NodeKind::LITERAL);
  EXPECT_TRUE(k.case_insensitive);
  EXPECT_FALSE(parsed("(?i)1").root.case_insensitive);  // folds with nothing
  EXPECT_FALSE(parsed("k").root.case_insensitive);

  // Folding must come before negation: a grows to {a, A} and both are then excluded. The other way
  // round, the complement of a would hold A, and folding would bring a back.
  const Node not_a = parsed("(?i)[^a]").root;
  ASSERT_EQ(not_a.kind, NodeKind::CLASS);
  EXPECT_FALSE(not_a.set->contains('a'));
  EXPECT_FALSE(not_a.set->contains('A'));
  EXPECT_TRUE(not_a.set->contains('b'));

  // The s flag leaves its trace only in the set: the newline is in or out.
  const Node dot = parsed(".").root;
  const Node dot_all = parsed("(?s).").root;
  EXPECT_FALSE(dot.set->contains('\n'));
  EXPECT_TRUE(dot_all.set->contains('\n'));
  EXPECT_TRUE(dot.set->contains(0x10FFFF));
}

TEST(RegexSyntaxTree, WordBoundaryUseIsRecorded) {
  const struct {
    std::string_view pattern;
    bool uses;
  } cases[] = {{"\\bx", true}, {"x\\B", true}, {"(a|(?i:\\b))", true}, {"[\\b]", false}, {"\\w+", false}};
  // The flag covers the whole pattern, so a \b nested in groups counts, while [\b] is a backspace
  // and does not.
  for (const auto& row : cases) EXPECT_EQ(parsed(row.pattern).uses_word_boundary, row.uses) << row.pattern;
}

TEST(RegexSyntaxTree, EmptyPatternsAndBranches) {
  EXPECT_EQ(parsed("").root.kind, NodeKind::EMPTY);
  // The gap between the bars keeps its place as an EMPTY child, which preserves the order of
  // preference among the branches.
  const Node alternation = parsed("a||b").root;
  EXPECT_EQ(kinds(alternation), (std::vector<NodeKind>{NodeKind::LITERAL, NodeKind::EMPTY, NodeKind::LITERAL}));
  EXPECT_EQ(parsed("(?i)").root.kind, NodeKind::EMPTY);
}

}  // namespace
}  // namespace quillet::core::regex
