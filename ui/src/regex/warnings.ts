// Constructs worth a word before saving: patterns the scanner's engine
// refuses (look-around, back-references) are explained in plain words, and
// patterns that would wreck a cleaned text (empty matches, runs of any
// character) are flagged so that saving them is a choice.

export const BACKTRACKING_WARNING =
  "This has a quantifier inside a quantified group (e.g. (a+)+). quillet's scanner runs it in time linear in the text, but the same pattern can hang the regex engines of editors, scripts and other tools if you reuse it there; the inner quantifier alone usually matches the same text.";
export const LOOKAROUND_MESSAGE =
  "Uses lookahead/lookbehind — the desktop scanner's regex engine doesn't support these.";
export const BACKREFERENCE_MESSAGE =
  "Uses a backreference (\\1, \\2, …) — the desktop scanner's regex engine doesn't support these either.";
export const EMPTY_MATCH_WARNING =
  "This pattern can match empty text, so it would put a placeholder between every character.";
export const WIDE_MATCH_WARNING =
  "This pattern uses .* or .+, which takes everything up to the end of the line: a match would hide far more than the value. Narrow it, e.g. \\S+ or [A-Z0-9]+.";

const LOOKAROUND = /\(\?(?:=|!|<=|<!)/;
const BACKREFERENCE = /\\[1-9]/;
/** An unescaped dot outside a character class, repeated without bound (.* or .+). */
export function takesWholeLines(pattern: string): boolean {
  let inClass = false;
  for (let at = 0; at < pattern.length; at += 1) {
    const c = pattern[at];
    if (c === "\\") {
      at += 1;
      continue;
    }
    if (inClass) {
      if (c === "]") inClass = false;
      continue;
    }
    if (c === "[") {
      inClass = true;
      // A ] first in the class is a member, not its end.
      if (pattern[at + 1] === "^") at += 1;
      if (pattern[at + 1] === "]") at += 1;
      continue;
    }
    if (c === "." && (pattern[at + 1] === "*" || pattern[at + 1] === "+")) return true;
  }
  return false;
}

/** The engine's refusal in plain words, with its own text kept as the detail. */
export interface PlainError {
  message: string;
  detail: string | null;
}

export function plainError(pattern: string, engineError: string): PlainError {
  if (LOOKAROUND.test(pattern)) return { message: LOOKAROUND_MESSAGE, detail: engineError };
  if (BACKREFERENCE.test(pattern)) return { message: BACKREFERENCE_MESSAGE, detail: engineError };
  return { message: `The scanner can't use this pattern: ${engineError}`, detail: null };
}

/** The warnings for a pattern the engine took, in display order. */
export function patternWarnings(pattern: string, compileError: string | null = null, matchesEmpty = false): string[] {
  if (compileError !== null) return [];
  const warnings: string[] = [];
  if (matchesEmpty) warnings.push(EMPTY_MATCH_WARNING);
  if (takesWholeLines(pattern)) warnings.push(WIDE_MATCH_WARNING);
  if (/\([^()]*[+*][^()]*\)[+*]/.test(pattern)) warnings.push(BACKTRACKING_WARNING);
  return warnings;
}

/** The warnings that make saving a question rather than a click. */
export function warningsToConfirm(warnings: readonly string[]): string[] {
  return warnings.filter((message) => message === EMPTY_MATCH_WARNING || message === WIDE_MATCH_WARNING);
}
