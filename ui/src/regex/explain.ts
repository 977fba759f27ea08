// Cuts a pattern into pieces a reader without regex knowledge can follow.
// It reads the text as written and never compiles it, so a broken pattern
// still explains up to where it breaks.

export interface ExplanationToken {
  token: string;
  description: string;
}

export const MAX_TOKENS = 300;

const ESCAPES: Record<string, string> = {
  d: "Any digit (0-9)",
  D: "Any character that is NOT a digit",
  w: "Any word character (letter, digit, or underscore)",
  W: "Any character that is NOT a word character",
  s: "Any whitespace character (space, tab, newline)",
  S: "Any character that is NOT whitespace",
  b: "Word boundary — the edge between a word character and a non-word character",
  B: "NOT a word boundary",
  n: "Newline character",
  r: "Carriage return character",
  t: "Tab character",
  0: "Null character",
};

// Longest openers first: "(?<=" must win over a named group's "(?<".
const GROUP_OPENERS: [string, string][] = [
  ["(?<=", "Start of a positive lookbehind — must be preceded by this, but it isn't consumed"],
  ["(?<!", "Start of a negative lookbehind — must NOT be preceded by this"],
  ["(?:", "Start of a non-capturing group"],
  ["(?=", "Start of a positive lookahead — must be followed by this, but it isn't consumed"],
  ["(?!", "Start of a negative lookahead — must NOT be followed by this"],
];

const SINGLES: Record<string, string> = {
  ")": "End of the group opened above",
  "|": "Alternation — matches whatever is to the left OR the right of this",
  "^": "Anchor — start of the string (or line, with the multiline flag)",
  $: "Anchor — end of the string (or line, with the multiline flag)",
  ".": "Any single character except line breaks (unless the 's' flag is set)",
};

const AMOUNTS: Record<string, string> = {
  "*": "0 or more",
  "+": "1 or more",
  "?": "0 or 1 (optional)",
};

const LAZY = " (lazy — matches as few as possible)";
const POSSESSIVE = " (possessive — no backtracking; not supported by every engine)";

// Sticky, so each is tried at the current position without copying the rest.
const NAMED_GROUP = /\(\?P?<([A-Za-z_][A-Za-z0-9_]*)>/y;
const COUNTED = /\{(\d*,?\d*)\}/y;

function matchAt(regex: RegExp, pattern: string, at: number): RegExpExecArray | null {
  regex.lastIndex = at;
  return regex.exec(pattern);
}

function quoted(text: string): string {
  return `"${text}"`;
}

function suffixAt(pattern: string, at: number): { mark: string; suffix: string } {
  const next = pattern[at];
  if (next === "?") return { mark: "?", suffix: LAZY };
  if (next === "+") return { mark: "+", suffix: POSSESSIVE };
  return { mark: "", suffix: "" };
}

function countedAmount(body: string): string {
  const comma = body.indexOf(",");
  if (comma < 0) return `Exactly ${body} of the preceding item`;
  const low = body.slice(0, comma);
  const high = body.slice(comma + 1);
  if (high === "") return `${low} or more of the preceding item`;
  return `Between ${low} and ${high} of the preceding item`;
}

function readClass(pattern: string, start: number): { token: ExplanationToken; end: number } {
  let at = start + 1;
  const negated = pattern[at] === "^";
  if (negated) at++;
  const contentStart = at;
  if (pattern[at] === "]") at++;
  while (at < pattern.length && pattern[at] !== "]") at += pattern[at] === "\\" ? 2 : 1;
  at = Math.min(at, pattern.length);
  const contents = pattern.slice(contentStart, at);
  const end = at < pattern.length ? at + 1 : at;
  const opening = negated
    ? "Negated character class — matches any character NOT"
    : "Character class — matches any one character";
  return {
    token: { token: pattern.slice(start, end), description: `${opening} in: ${contents === "" ? "(empty)" : contents}` },
    end,
  };
}

export function explainPattern(pattern: string): ExplanationToken[] {
  const tokens: ExplanationToken[] = [];
  let groups = 0;
  let at = 0;
  const push = (token: string, description: string) => {
    tokens.push({ token, description });
    at += token.length;
  };

  while (at < pattern.length && tokens.length < MAX_TOKENS) {
    const ch = pattern[at];

    if (ch === "\\") {
      const next = pattern[at + 1];
      if (next === undefined) push("\\", "Trailing backslash (incomplete escape)");
      else if (next >= "1" && next <= "9") push(ch + next, `Backreference to capture group ${next}`);
      else push(ch + next, ESCAPES[next] ?? `Escaped literal character ${quoted(next)}`);
      continue;
    }

    if (ch === "[") {
      const cls = readClass(pattern, at);
      tokens.push(cls.token);
      at = cls.end;
      continue;
    }

    if (ch === "(") {
      const opener = GROUP_OPENERS.find(([text]) => pattern.startsWith(text, at));
      if (opener) {
        push(opener[0], opener[1]);
        continue;
      }
      const named = matchAt(NAMED_GROUP, pattern, at);
      groups++;
      if (named) push(named[0], `Start of capture group ${groups}, named ${quoted(named[1])}`);
      else push("(", `Start of capture group ${groups}`);
      continue;
    }

    if (ch in SINGLES) {
      push(ch, SINGLES[ch]);
      continue;
    }

    if (ch in AMOUNTS) {
      const { mark, suffix } = suffixAt(pattern, at + 1);
      const greedy = suffix ? "(greedy" : "(greedy, matches as much as possible";
      push(ch + mark, `Quantifier — ${AMOUNTS[ch]} of the preceding item ${greedy})${suffix}`);
      continue;
    }

    if (ch === "{") {
      const counted = matchAt(COUNTED, pattern, at);
      const body = counted?.[1] ?? "";
      if (counted && body !== "") {
        const { mark, suffix } = suffixAt(pattern, at + counted[0].length);
        push(counted[0] + mark, `Quantifier — ${countedAmount(body)} (greedy)${suffix}`);
        continue;
      }
    }

    if (ch === "\n" || ch === "\t") {
      tokens.push({ token: ch === "\n" ? "\\n" : "\\t", description: "Literal whitespace character in the pattern itself" });
      at++;
      continue;
    }

    push(ch, `Matches the literal character ${quoted(ch)}`);
  }
  return tokens;
}
