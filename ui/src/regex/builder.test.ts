import { describe, expect, it } from "vitest";
import type { CustomPattern } from "../bridge";
import {
  FIX_ERROR,
  highlight,
  isValid,
  MATCH_CAP,
  NEED_LABEL,
  runTest,
  savePattern,
  SNIPPETS,
  storedFlags,
  toggleFlag,
  withGlobal,
} from "./builder";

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
    expect(runTest(snippet.pattern, snippet.flags, snippet.sample).matches.length).toBeGreaterThan(0);
  });

  it.each([
    ["email", ["dana.whitfield@northwind-labs.com", "dana+news@example.co.uk"]],
    ["url", ["https://docs.example.com/guides/setup?lang=en&step=2"]],
    ["generic-token", ["sk_live_4f9a2c7e1b8d3f6a0c5e9b2d7f4a1c8e3b6d9f2a"]],
  ])("the %s sample holds the values described", (id, expected) => {
    const snippet = SNIPPETS.find((entry) => entry.id === id)!;
    expect(runTest(snippet.pattern, snippet.flags, snippet.sample).matches.map((match) => match.text)).toEqual(expected);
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

describe("runTest", () => {
  it("reports nothing for an empty pattern", () => {
    expect(runTest("", "g", "abc")).toEqual({ error: null, matches: [], capped: false });
  });

  it("reports the engine's message for a broken pattern", () => {
    const outcome = runTest("(a", "g", "a");
    expect(outcome.error).toMatch(/unterminated group/i);
    expect(outcome.matches).toEqual([]);
  });

  it("stops at the cap", () => {
    const outcome = runTest("a", "g", "a".repeat(600));
    expect([outcome.matches.length, outcome.capped]).toEqual([MATCH_CAP, true]);
    expect(runTest("a", "g", "a".repeat(MATCH_CAP)).capped).toBe(false);
  });

  it("collects numbered and named groups, unmatched ones as empty", () => {
    const [match] = runTest("(?<user>\\w+)@(x)?(\\w+)", "g", "at dana@host").matches;
    expect(match).toEqual({ index: 3, text: "dana@host", groups: ["dana", "", "host"], namedGroups: [["user", "dana"]] });
  });

  it("tests with g even when the flags lack it and uses the preview's look-ahead", () => {
    expect(runTest("foo(?=bar)", "i", "FOObar foobar").matches.map((match) => [match.index, match.text])).toEqual([
      [0, "FOO"],
      [7, "foo"],
    ]);
  });

  it("moves past empty matches", () => {
    expect(runTest("x*", "g", "ab").matches.map((match) => match.index)).toEqual([0, 1, 2]);
  });
});

describe("highlight", () => {
  const pieces = (pattern: string, text: string) =>
    highlight(text, runTest(pattern, "g", text)).map((piece) => (piece.marked ? `[${piece.text}]` : piece.text)).join("");

  it.each([
    ["foo(?=bar)", "foobar", "[foo]bar"],
    ["\\d+", "a1b22c", "a[1]b[22]c"],
    ["\\d+", "12", "[12]"],
    ["z", "abc", "abc"],
    ["(", "abc", "abc"],
    ["x*", "ab", "[ ]a[ ]b[ ]"],
  ])("%j over %j", (pattern, text, expected) => {
    expect(pieces(pattern, text)).toBe(expected);
  });
});

describe("isValid", () => {
  it.each([
    ["", true],
    ["a+", true],
    ["(a", false],
  ])("%j valid: %s", (pattern, expected) => {
    expect(isValid(pattern, runTest(pattern, "g", "a"))).toBe(expected);
  });

  it("rejects a pattern that only the chosen flags break", () => {
    expect(isValid("\\p{L", runTest("\\p{L", "gu", "a"))).toBe(false);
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
