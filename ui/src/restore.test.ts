import { describe, expect, it } from "vitest";
import {
  DEFAULT_FORGET_AFTER_MINUTES,
  chosenPrompt,
  parseForgetAfter,
  promptLabel,
  promptLabels,
  restoreSummary,
  restoredSegments,
  type RestoredSegment,
} from "./restore";
import { FORGET_AFTER_KEY, readForgetAfter, writeForgetAfter, type KeyValueStore } from "./storage";

describe("restoredSegments", () => {
  it.each<[string, { restored: string; unknown: string[]; ambiguous: string[]; altered?: string[] }, RestoredSegment[]]>([
    ["nothing left alone", { restored: "Write to jane@example.com", unknown: [], ambiguous: [] },
      [{ kind: "text", text: "Write to jane@example.com" }]],
    ["an empty answer", { restored: "", unknown: [], ambiguous: [] }, []],
    [
      "unknown and ambiguous marked where they stand, every time they stand there",
      { restored: "[Masked_Email_9] and jane@example.com and [TOKEN_abcdef]; again [Masked_Email_9].",
        unknown: ["[Masked_Email_9]"], ambiguous: ["[TOKEN_abcdef]"] },
      [
        { kind: "unknown", text: "[Masked_Email_9]" },
        { kind: "text", text: " and jane@example.com and " },
        { kind: "ambiguous", text: "[TOKEN_abcdef]" },
        { kind: "text", text: "; again " },
        { kind: "unknown", text: "[Masked_Email_9]" },
        { kind: "text", text: "." },
      ],
    ],
    [
      "a longer placeholder is not cut by a shorter one it begins with",
      { restored: "[Ticket_1] [Ticket_12]", unknown: ["[Ticket_1]", "[Ticket_12]"], ambiguous: [] },
      [
        { kind: "unknown", text: "[Ticket_1]" },
        { kind: "text", text: " " },
        { kind: "unknown", text: "[Ticket_12]" },
      ],
    ],
    [
      "a placeholder changed on the way marked as such",
      { restored: "ann@example.com and [Masked_Email_1 ]", unknown: [], ambiguous: [], altered: ["[Masked_Email_1 ]"] },
      [{ kind: "text", text: "ann@example.com and " }, { kind: "altered", text: "[Masked_Email_1 ]" }],
    ],
    [
      "brackets that are no listed placeholder stay plain text",
      { restored: "a[0] = [x] [Ticket_3]", unknown: ["[Ticket_3]"], ambiguous: [] },
      [{ kind: "text", text: "a[0] = [x] " }, { kind: "unknown", text: "[Ticket_3]" }],
    ],
  ])("%s", (_name, result, segments) => {
    expect(restoredSegments(result)).toEqual(segments);
    expect(restoredSegments(result).map((s) => s.text).join("")).toBe(result.restored);
  });
});

describe("restoreSummary", () => {
  it.each<[string, { restoredCount: number; unknown: string[]; ambiguous: string[]; altered?: string[]; promptId: number | null }, string]>([
    ["nothing remembered", { restoredCount: 0, unknown: ["[Masked_Email_1]"], ambiguous: [], promptId: null },
      "Nothing is remembered: clean a prompt with Copy Safe Prompt first."],
    ["all put back", { restoredCount: 1, unknown: [], ambiguous: [], promptId: 3 }, "Restored 1 placeholder."],
    [
      "some left alone",
      { restoredCount: 2, unknown: ["[A_1]"], ambiguous: ["[B_1]", "[C_2]"], promptId: 3 },
      "Restored 2 placeholders. 1 placeholder not made by quillet (or already forgotten) left as they are. " +
        "2 placeholders stood for different values in different prompts: left as they are — pick the prompt above.",
    ],
    [
      "some changed on the way",
      { restoredCount: 1, unknown: [], ambiguous: [], altered: ["[Masked_Email_01]", "\\[Masked_Email_1\\]"], promptId: 3 },
      "Restored 1 placeholder. 2 placeholders changed on the way (a space, a zero or a backslash added): not restored — " +
        "write them as quillet did, e.g. [Masked_Email_1].",
    ],
  ])("%s", (_name, result, line) => {
    expect(restoreSummary(result)).toBe(line);
  });
});

describe("promptLabel", () => {
  it("shows the local time, the first words and the count", () => {
    const time = new Date(2024, 4, 6, 9, 5, 30).getTime();
    expect(promptLabel({ time, firstWords: "Mail [Masked_Email_1] about", placeholderCount: 2 })).toBe(
      "09:05 · Mail [Masked_Email_1] about (2 placeholders)",
    );
    expect(promptLabel({ time, firstWords: "  ", placeholderCount: 1 })).toBe("09:05 · (no text) (1 placeholder)");
  });
});

describe("promptLabels", () => {
  const at = (minute: number, second: number) => new Date(2024, 4, 6, 3, minute, second).getTime();
  const words = "Write to [Masked_Email_1] about the invoice.";
  it("tells apart prompts that would read the same", () => {
    expect(
      promptLabels([
        { time: at(26, 40), firstWords: words, placeholderCount: 1 },
        { time: at(26, 5), firstWords: words, placeholderCount: 1 },
        { time: at(26, 5), firstWords: words, placeholderCount: 1 },
        { time: at(26, 5), firstWords: "Other words", placeholderCount: 1 },
        { time: at(20, 5), firstWords: words, placeholderCount: 1 },
      ]),
    ).toEqual([
      `03:26:40 · ${words} (1 placeholder)`,
      `03:26:05 · ${words} (1 placeholder) #2`,
      `03:26:05 · ${words} (1 placeholder) #3`,
      "03:26 · Other words (1 placeholder)",
      `03:20 · ${words} (1 placeholder)`,
    ]);
  });
});

describe("chosenPrompt", () => {
  const prompts = [{ id: 7 }, { id: 4 }];
  it.each<[number | null, number | null]>([
    [null, null],
    [4, 4],
    [7, 7],
    [5, null], // forgotten since it was picked: the most recent instead
  ])("picked %s gives %s", (picked, chosen) => {
    expect(chosenPrompt(picked, prompts)).toBe(chosen);
  });
});

describe("forget-after minutes", () => {
  it.each<[string | null, number | null]>([
    ["30", 30],
    ["1", 1],
    ["1440", 1440],
    [" 45 ", 45],
    ["0", null],
    ["1441", null],
    ["-5", null],
    ["2.5", null],
    ["1e2", null],
    ["", null],
    ["abc", null],
    [null, null],
  ])("parses %j as %s", (raw, minutes) => {
    expect(parseForgetAfter(raw)).toBe(minutes);
  });

  function memoryStore(entries: Record<string, string> = {}): KeyValueStore & { entries: Map<string, string> } {
    const map = new Map(Object.entries(entries));
    return { entries: map, getItem: (key) => map.get(key) ?? null, setItem: (key, value) => void map.set(key, value) };
  }

  it("is read back as written, and falls back to the default when missing, unreadable or out of range", () => {
    const store = memoryStore();
    expect(readForgetAfter(store)).toBe(DEFAULT_FORGET_AFTER_MINUTES);
    writeForgetAfter(store, 90);
    expect(store.entries.get(FORGET_AFTER_KEY)).toBe("90");
    expect(readForgetAfter(store)).toBe(90);
    expect(readForgetAfter(memoryStore({ [FORGET_AFTER_KEY]: "0" }))).toBe(DEFAULT_FORGET_AFTER_MINUTES);
    expect(readForgetAfter(null)).toBe(DEFAULT_FORGET_AFTER_MINUTES);
    const failing: KeyValueStore = {
      getItem() {
        throw new Error("SecurityError");
      },
      setItem() {
        throw new Error("QuotaExceededError");
      },
    };
    expect(readForgetAfter(failing)).toBe(DEFAULT_FORGET_AFTER_MINUTES);
    expect(() => writeForgetAfter(failing, 5)).not.toThrow();
  });
});
