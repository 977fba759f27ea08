import { describe, expect, it } from "vitest";
import type { CustomPattern, PatternTestResult } from "../bridge";
import {
  FIX_ERROR,
  highlight,
  isValid,
  MATCH_CAP,
  MAX_TEST_BYTES,
  NEED_LABEL,
  NO_OUTCOME,
  outcomeFromResult,
  runTest,
  sameRequest,
  rivalCandidate,
  savePattern,
  SNIPPETS,
  storedFlags,
  toggleFlag,
  TOO_LONG,
  withGlobal,
  type TestOutcome,
} from "./builder";

// The snippets' samples checked with the page's own engine, independently of
// the scanner: every snippet is plain ASCII without look-around.
function sampleMatches(pattern: string, flags: string, text: string): string[] {
  return [...text.matchAll(new RegExp(pattern, withGlobal(flags)))].map((found) => found[0]);
}

// An answer of the scanner's engine, as test_pattern sends it.
function answer(matches: [number, number, ...([number, number] | null)[]][], groupNames: string[] = [], truncated = false) {
  return {
    matches: matches.map(([start, end, ...groups]) => ({
      start,
      end,
      groups: groups.map((group) => (group === null ? null : { start: group[0], end: group[1] })),
    })),
    groupNames,
    truncated,
  } satisfies PatternTestResult;
}

describe("snippets", () => {
  it("keeps the library order", () => {
    expect(SNIPPETS.map((snippet) => snippet.id)).toEqual([
      "email",
      "phone-us",
      "ipv4",
      "uuid",
      "url",
      "hex-color",
      "zip-us",
      "ticket-id",
      "generic-token",
    ]);
  });

  it.each(SNIPPETS.map((snippet) => [snippet.id, snippet]))("%s finds something in its own sample", (_id, snippet) => {
    expect(sampleMatches(snippet.pattern, snippet.flags, snippet.sample).length).toBeGreaterThan(0);
  });

  it.each([
    ["email", ["dana.whitfield@northwind-labs.com", "dana+news@example.co.uk"]],
    ["url", ["https://docs.example.com/guides/setup?lang=en&step=2"]],
    ["generic-token", ["sk_live_4f9a2c7e1b8d3f6a0c5e9b2d7f4a1c8e3b6d9f2a"]],
  ])("the %s sample holds the values described", (id, expected) => {
    const snippet = SNIPPETS.find((entry) => entry.id === id)!;
    expect(sampleMatches(snippet.pattern, snippet.flags, snippet.sample)).toEqual(expected);
  });

  it("gives the token sample a 48-character value", () => {
    const token = SNIPPETS.find((entry) => entry.id === "generic-token")!.sample.split("=")[1];
    expect(token).toHaveLength(48);
    expect(token).toMatch(/^sk_live_[0-9a-f]+$/);
  });
});

describe("flags", () => {
  it.each([
    [undefined, "g"],
    ["", "g"],
    ["i", "ig"],
    ["gim", "gim"],
  ])("testing %j uses %j", (stored, testing) => {
    expect(withGlobal(stored)).toBe(testing);
  });

  it.each([
    ["g", undefined],
    ["gi", "i"],
    ["mgs", "ms"],
    ["gig", "ig"],
  ])("storing %j keeps %j", (testing, stored) => {
    expect(storedFlags(testing)).toBe(stored);
  });

  it("toggles one letter", () => {
    expect(toggleFlag("g", "i")).toBe("gi");
    expect(toggleFlag("gim", "i")).toBe("gm");
  });
});

describe("outcomeFromResult", () => {
  it("cuts matches and groups out of the text by UTF-16 offsets, non-ASCII text included", () => {
    // As the scanner answers "(?<id>[A-Z]+)-(\\d+)?" over this text.
    const text = "é😀 AB- CD-12";
    const outcome = outcomeFromResult(text, answer([[4, 7, [4, 6], null], [8, 13, [8, 10], [11, 13]]], ["id", ""]));
    expect(outcome).toEqual({
      ...NO_OUTCOME,
      matches: [
        { index: 4, text: "AB-", groups: ["AB", ""], namedGroups: [["id", "AB"]] },
        { index: 8, text: "CD-12", groups: ["CD", "12"], namedGroups: [["id", "CD"]] },
      ],
    });
  });

  it("shows the scanner's refusal as the error", () => {
    expect(outcomeFromResult("foobar", { error: "regex: look-ahead is not supported" })).toEqual({
      ...NO_OUTCOME,
      error: "regex: look-ahead is not supported",
    });
  });

  it("keeps the first 500 and marks the count capped when more were found", () => {
    const many = (count: number, truncated = false) =>
      answer(Array.from({ length: count }, (_, at): [number, number] => [at, at + 1]), [], truncated);
    const text = "a".repeat(1000);
    expect(outcomeFromResult(text, many(600))).toMatchObject({ capped: true });
    expect(outcomeFromResult(text, many(600)).matches.length).toBe(MATCH_CAP);
    expect(outcomeFromResult(text, many(MATCH_CAP)).capped).toBe(false);
    expect(outcomeFromResult(text, many(10, true)).capped).toBe(true);
  });
});

describe("runTest", () => {
  const never = () => Promise.reject("must not be called");

  it("reports nothing for an empty pattern without asking the scanner", async () => {
    expect(await runTest({ pattern: "", flags: "g", text: "abc" }, never)).toEqual(NO_OUTCOME);
  });

  it("sends the pattern, the flags and the text", async () => {
    const sent: unknown[] = [];
    const outcome = await runTest({ pattern: "b", flags: "gi", text: "aB" }, async (args) => {
      sent.push(args);
      return answer([[1, 2]]);
    });
    expect(sent).toEqual([{ pattern: "b", flags: "gi", text: "aB" }]);
    expect(outcome.matches.map((match) => [match.index, match.text])).toEqual([[1, "B"]]);
  });

  it("does not send a text beyond the scanner's limit, counted in UTF-8 bytes", async () => {
    // 2 bytes a character: within the limit in UTF-16 units, beyond it in bytes.
    const text = "é".repeat(MAX_TEST_BYTES / 2 + 1);
    expect(await runTest({ pattern: "a", flags: "g", text }, never)).toEqual({ ...NO_OUTCOME, problem: TOO_LONG });
  });

  it("reports a failed call as a problem, not as a pattern error", async () => {
    const outcome = await runTest({ pattern: "a", flags: "g", text: "a" }, () => Promise.reject("bridge gone"));
    expect(outcome).toEqual({ ...NO_OUTCOME, problem: "bridge gone" });
  });
});

describe("sameRequest", () => {
  it("holds only when pattern, flags and text are all unchanged", () => {
    const base = { pattern: "a", flags: "g", text: "x" };
    expect(sameRequest(base, { ...base })).toBe(true);
    expect(sameRequest(base, { ...base, pattern: "b" })).toBe(false);
    expect(sameRequest(base, { ...base, flags: "gi" })).toBe(false);
    expect(sameRequest(base, { ...base, text: "y" })).toBe(false);
  });
});

describe("highlight", () => {
  const pieces = (text: string, outcome: TestOutcome) =>
    highlight(text, outcome).map((piece) => (piece.marked ? `[${piece.text}]` : piece.text)).join("");

  it.each([
    ["a1b22c", answer([[1, 2], [3, 5]]), "a[1]b[22]c"],
    ["12", answer([[0, 2]]), "[12]"],
    ["abc", answer([]), "abc"],
    ["ab", answer([[0, 0], [1, 1], [2, 2]]), "[ ]a[ ]b[ ]"],
    ["é😀x", answer([[3, 4]]), "é😀[x]"],
  ])("%j", (text, result, expected) => {
    expect(pieces(text, outcomeFromResult(text, result))).toBe(expected);
  });

  it("shows the text plain with an error", () => {
    expect(pieces("abc", outcomeFromResult("abc", { error: "regex: missing )" }))).toBe("abc");
  });
});

describe("isValid", () => {
  it.each([
    [true, NO_OUTCOME, true],
    [true, { ...NO_OUTCOME, problem: TOO_LONG }, true],
    [true, { ...NO_OUTCOME, error: "regex: missing )" }, false],
    [false, NO_OUTCOME, false],
  ])("current %s, %j: %s", (current, outcome, expected) => {
    expect(isValid(current, outcome)).toBe(expected);
  });
});

describe("savePattern", () => {
  const existing: CustomPattern[] = [
    { id: "one", label: "One", pattern: "1" },
    { id: "two", label: "Two", pattern: "2", flags: "i" },
  ];
  const base = { patterns: existing, editingId: null, label: " Ticket ", pattern: "T-\\d+", flags: "g", valid: true, newId: () => "new" };

  it("appends a new pattern with a fresh id, a trimmed label and no flags key", () => {
    const outcome = savePattern(base);
    expect(outcome).toEqual({
      ok: true,
      status: 'Saved — "Ticket" is active in Sanitize.',
      patterns: [...existing, { id: "new", label: "Ticket", pattern: "T-\\d+" }],
      saved: { id: "new", label: "Ticket", pattern: "T-\\d+" },
    });
    expect(Object.keys((outcome as { saved: CustomPattern }).saved)).not.toContain("flags");
  });

  it("replaces the edited pattern in place and says Updated", () => {
    const outcome = savePattern({ ...base, editingId: "one", flags: "gi" });
    expect(outcome.status).toBe('Updated — "Ticket" is active in Sanitize.');
    expect(outcome.ok && outcome.patterns).toEqual([{ id: "one", label: "Ticket", pattern: "T-\\d+", flags: "i" }, existing[1]]);
  });

  it("keeps one entry when the same pattern is saved twice", () => {
    const first = savePattern(base);
    if (!first.ok) throw new Error(first.status);
    const second = savePattern({ ...base, patterns: first.patterns, editingId: first.saved.id, newId: () => "other" });
    expect(second.ok && second.patterns.filter((entry) => entry.id === "new")).toHaveLength(1);
    expect(second.status.startsWith("Updated")).toBe(true);
  });

  it.each([
    [{ label: "   " }, NEED_LABEL],
    [{ label: "", valid: false }, NEED_LABEL],
    [{ valid: false }, FIX_ERROR],
  ])("refuses %j", (change, status) => {
    expect(savePattern({ ...base, ...change })).toEqual({ ok: false, status });
  });
});

describe("rivalCandidate", () => {
  it.each([
    ["the field differs from the built pattern", "[a-z]+@x", { pattern: "[A-Z]{4}-\\d{4}", flags: "g" }, true],
    ["the built pattern was used", "[A-Z]{4}-\\d{4}", { pattern: "[A-Z]{4}-\\d{4}", flags: "g" }, false],
    ["nothing is built", "[a-z]+@x", { pattern: "", flags: "g" }, false],
    ["the builder never reported", "[a-z]+@x", null, false],
  ])("asks which when %s", (_case, field, built, asks) => {
    expect(rivalCandidate(field, built)).toBe(asks ? built : null);
  });
});
