import { describe, expect, it } from "vitest";
import {
  BACKREFERENCE_MESSAGE,
  BACKTRACKING_WARNING,
  EMPTY_MATCH_WARNING,
  LOOKAROUND_MESSAGE,
  patternWarnings,
  plainError,
  warningsToConfirm,
  WIDE_MATCH_WARNING,
} from "./warnings";
import { SNIPPETS } from "./builder";

describe("patternWarnings", () => {
  it.each([
    ["(a+)+", false, [BACKTRACKING_WARNING]],
    ["(\\w*x)*y", false, [BACKTRACKING_WARNING]],
    ["(a+)", false, []],
    ["(a)+", false, []],
    ["((a+))+", false, []],
    ["x*", true, [EMPTY_MATCH_WARNING]],
    [".*", true, [EMPTY_MATCH_WARNING, WIDE_MATCH_WARNING]],
    ["key=.+", false, [WIDE_MATCH_WARNING]],
    ["a\\.+b", false, []],
    ["[.]+", false, []],
    ["(?<user>[\\w.+]+)@([\\w-]+\\.)+", false, [BACKTRACKING_WARNING]],
    ["[^].]+x.+", false, [WIDE_MATCH_WARNING]],
    ["a\\\\.+", false, [WIDE_MATCH_WARNING]],
  ])("warns about %j", (pattern, matchesEmpty, expected) => {
    expect(patternWarnings(pattern, null, matchesEmpty)).toEqual(expected);
  });

  it.each(SNIPPETS.map((snippet) => [snippet.id, snippet.pattern]))("has nothing to say about the %s snippet", (_id, pattern) => {
    expect(patternWarnings(pattern)).toEqual([]);
  });

  it("is silent while the pattern does not compile", () => {
    expect(patternWarnings("(a+)+(?=x", "Unterminated group", true)).toEqual([]);
  });

  it("asks before saving only for what would wreck a cleaned text", () => {
    expect(warningsToConfirm([EMPTY_MATCH_WARNING, BACKTRACKING_WARNING, WIDE_MATCH_WARNING])).toEqual([
      EMPTY_MATCH_WARNING,
      WIDE_MATCH_WARNING,
    ]);
    expect(warningsToConfirm([BACKTRACKING_WARNING])).toEqual([]);
  });
});

describe("plainError", () => {
  it.each([
    ["foo(?=bar)", "regex: look-ahead is not supported (at byte 3)", LOOKAROUND_MESSAGE, true],
    ["(?<=x)a", "regex: look-behind is not supported (at byte 0)", LOOKAROUND_MESSAGE, true],
    ["(a)\\1", "regex: back-references are not supported", BACKREFERENCE_MESSAGE, true],
  ])("says what the engine refuses in plain words for %j", (pattern, engine, message, detailed) => {
    const shown = plainError(pattern, engine);
    expect(shown.message).toBe(message);
    expect(shown.detail).toBe(detailed ? engine : null);
  });

  it("keeps the engine's own text for other refusals", () => {
    expect(plainError("(a", "regex: missing )")).toEqual({
      message: "The scanner can't use this pattern: regex: missing )",
      detail: null,
    });
  });
});
