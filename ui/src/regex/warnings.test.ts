import { describe, expect, it } from "vitest";
import { BACKREFERENCE_WARNING, BACKTRACKING_WARNING, LOOKAROUND_WARNING, patternWarnings } from "./warnings";
import { SNIPPETS } from "./builder";

describe("patternWarnings", () => {
  it.each([
    ["(a+)+", [BACKTRACKING_WARNING]],
    ["(\\w*x)*y", [BACKTRACKING_WARNING]],
    ["(a+)", []],
    ["(a)+", []],
    ["((a+))+", []],
    ["foo(?=bar)", [LOOKAROUND_WARNING]],
    ["foo(?!bar)", [LOOKAROUND_WARNING]],
    ["(?<=x)a", [LOOKAROUND_WARNING]],
    ["a(?<!b)", [LOOKAROUND_WARNING]],
    ["(?<name>a)", []],
    ["\\1", [BACKREFERENCE_WARNING]],
    ["(a)\\9", [BACKREFERENCE_WARNING]],
    ["\\0", []],
    ["(?=(a+)+)\\1", [BACKTRACKING_WARNING, LOOKAROUND_WARNING, BACKREFERENCE_WARNING]],
  ])("warns about %j", (pattern, expected) => {
    expect(patternWarnings(pattern)).toEqual(expected);
  });

  it.each(SNIPPETS.map((snippet) => [snippet.id, snippet.pattern]))("has nothing to say about the %s snippet", (_id, pattern) => {
    expect(patternWarnings(pattern)).toEqual([]);
  });

  it("is silent while the pattern does not compile", () => {
    expect(patternWarnings("(a+)+(?=x", "Unterminated group")).toEqual([]);
  });

});
