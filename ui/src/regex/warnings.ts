// Constructs worth a word before saving: the scanner's engine has no
// look-around or back-references and skips such patterns, and a quantified
// group holding a quantifier can hang the preview on the wrong input.

export const BACKTRACKING_WARNING =
  "This looks like it has a quantifier inside a quantified group (e.g. (a+)+). On the wrong input that can cause catastrophic backtracking and freeze whatever is scanning with it. Consider anchoring the pattern or narrowing the inner character class.";
export const LOOKAROUND_WARNING =
  "Uses lookahead/lookbehind — the desktop scanner's regex engine doesn't support these. This pattern will be skipped (silently) when used as a Custom Pattern, matching nothing.";
export const BACKREFERENCE_WARNING =
  "Uses a backreference (\\1, \\2, …) — the desktop scanner's regex engine doesn't support these either, for the same reason. This pattern will be skipped when used as a Custom Pattern.";

const CHECKS: [RegExp, string][] = [
  [/\([^()]*[+*][^()]*\)[+*]/, BACKTRACKING_WARNING],
  [/\(\?(?:=|!|<=|<!)/, LOOKAROUND_WARNING],
  [/\\[1-9]/, BACKREFERENCE_WARNING],
];

/** The messages for a pattern, in display order; a compile error shows instead of them. */
export function patternWarnings(pattern: string, compileError: string | null = null): string[] {
  if (compileError !== null) return [];
  return CHECKS.filter(([test]) => test.test(pattern)).map(([, message]) => message);
}
