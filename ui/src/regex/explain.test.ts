import { describe, expect, it } from "vitest";
import { explainPattern, MAX_TOKENS } from "./explain";

const GREEDY = "(greedy, matches as much as possible)";
const LAZY = "(greedy) (lazy — matches as few as possible)";
const POSSESSIVE = "(greedy) (possessive — no backtracking; not supported by every engine)";

// Each row: a pattern and the [token, description] pairs it must explain as.
const cases: [string, [string, string][]][] = [
  ["\\", [["\\", "Trailing backslash (incomplete escape)"]]],
  ["\\1\\9", [["\\1", "Backreference to capture group 1"], ["\\9", "Backreference to capture group 9"]]],
  [
    "\\d\\D\\w\\W\\s\\S",
    [
      ["\\d", "Any digit (0-9)"],
      ["\\D", "Any character that is NOT a digit"],
      ["\\w", "Any word character (letter, digit, or underscore)"],
      ["\\W", "Any character that is NOT a word character"],
      ["\\s", "Any whitespace character (space, tab, newline)"],
      ["\\S", "Any character that is NOT whitespace"],
    ],
  ],
  [
    "\\b\\B\\n\\r\\t\\0",
    [
      ["\\b", "Word boundary — the edge between a word character and a non-word character"],
      ["\\B", "NOT a word boundary"],
      ["\\n", "Newline character"],
      ["\\r", "Carriage return character"],
      ["\\t", "Tab character"],
      ["\\0", "Null character"],
    ],
  ],
  ["\\.\\x", [["\\.", 'Escaped literal character "."'], ["\\x", 'Escaped literal character "x"']]],
  ["[a-z]", [["[a-z]", "Character class — matches any one character in: a-z"]]],
  ["[^]a]", [["[^]a]", "Negated character class — matches any character NOT in: ]a"]]],
  ["[]x]", [["[]x]", "Character class — matches any one character in: ]x"]]],
  ["[a\\]b]c", [["[a\\]b]", "Character class — matches any one character in: a\\]b"], ["c", 'Matches the literal character "c"']]],
  ["[^", [["[^", "Negated character class — matches any character NOT in: (empty)"]]],
  ["[ab", [["[ab", "Character class — matches any one character in: ab"]]],
  [
    "(?:(?=(?!(?<=(?<!",
    [
      ["(?:", "Start of a non-capturing group"],
      ["(?=", "Start of a positive lookahead — must be followed by this, but it isn't consumed"],
      ["(?!", "Start of a negative lookahead — must NOT be followed by this"],
      ["(?<=", "Start of a positive lookbehind — must be preceded by this, but it isn't consumed"],
      ["(?<!", "Start of a negative lookbehind — must NOT be preceded by this"],
    ],
  ],
  [
    "((?<year>(?P<_m2>(?i)",
    [
      ["(", "Start of capture group 1"],
      ["(?<year>", 'Start of capture group 2, named "year"'],
      ["(?P<_m2>", 'Start of capture group 3, named "_m2"'],
      ["(", "Start of capture group 4"],
      ["?", `Quantifier — 0 or 1 (optional) of the preceding item ${GREEDY}`],
      ["i", 'Matches the literal character "i"'],
      [")", "End of the group opened above"],
    ],
  ],
  // A non-capturing group does not take a number.
  ["(?:a)(b)", [
    ["(?:", "Start of a non-capturing group"],
    ["a", 'Matches the literal character "a"'],
    [")", "End of the group opened above"],
    ["(", "Start of capture group 1"],
    ["b", 'Matches the literal character "b"'],
    [")", "End of the group opened above"],
  ]],
  [
    "|^$.",
    [
      ["|", "Alternation — matches whatever is to the left OR the right of this"],
      ["^", "Anchor — start of the string (or line, with the multiline flag)"],
      ["$", "Anchor — end of the string (or line, with the multiline flag)"],
      [".", "Any single character except line breaks (unless the 's' flag is set)"],
    ],
  ],
  [
    "a*+?",
    [
      ["a", 'Matches the literal character "a"'],
      ["*+", `Quantifier — 0 or more of the preceding item ${POSSESSIVE}`],
      ["?", `Quantifier — 0 or 1 (optional) of the preceding item ${GREEDY}`],
    ],
  ],
  ["*?", [["*?", `Quantifier — 0 or more of the preceding item ${LAZY}`]]],
  ["+", [["+", `Quantifier — 1 or more of the preceding item ${GREEDY}`]]],
  ["??", [["??", `Quantifier — 0 or 1 (optional) of the preceding item ${LAZY}`]]],
  ["\\d{2,}", [["\\d", "Any digit (0-9)"], ["{2,}", "Quantifier — 2 or more of the preceding item (greedy)"]]],
  ["{3}", [["{3}", "Quantifier — Exactly 3 of the preceding item (greedy)"]]],
  ["{2,5}?", [["{2,5}?", "Quantifier — Between 2 and 5 of the preceding item (greedy) (lazy — matches as few as possible)"]]],
  ["{12}+", [["{12}+", "Quantifier — Exactly 12 of the preceding item (greedy) (possessive — no backtracking; not supported by every engine)"]]],
  // Braces that are not a count are plain characters.
  ["{}", [["{", 'Matches the literal character "{"'], ["}", 'Matches the literal character "}"']]],
  ["{a}", [["{", 'Matches the literal character "{"'], ["a", 'Matches the literal character "a"'], ["}", 'Matches the literal character "}"']]],
  ["{1,2,3}", [["{", 'Matches the literal character "{"'], ["1", 'Matches the literal character "1"'], [",", 'Matches the literal character ","'], ["2", 'Matches the literal character "2"'], [",", 'Matches the literal character ","'], ["3", 'Matches the literal character "3"'], ["}", 'Matches the literal character "}"']]],
  [
    "a\nb\t",
    [
      ["a", 'Matches the literal character "a"'],
      ["\\n", "Literal whitespace character in the pattern itself"],
      ["b", 'Matches the literal character "b"'],
      ["\\t", "Literal whitespace character in the pattern itself"],
    ],
  ],
  ["", []],
];

describe("explainPattern", () => {
  it.each(cases)("explains %j", (pattern, expected) => {
    expect(explainPattern(pattern).map(({ token, description }) => [token, description])).toEqual(expected);
  });

  it("stops at the token limit on a long pattern", () => {
    const tokens = explainPattern("ab".repeat(400));
    expect(tokens).toHaveLength(MAX_TOKENS);
    expect(tokens[MAX_TOKENS - 1].token).toBe("b");
  });

  it("covers the whole pattern with its tokens when nothing is rewritten", () => {
    const pattern = "^(?<user>[\\w.+-]+)@(?:[a-z\\d-]+\\.)+[a-z]{2,}?$|\\b\\d{3}-\\d{4}\\b";
    expect(explainPattern(pattern).map(({ token }) => token).join("")).toBe(pattern);
  });
});
