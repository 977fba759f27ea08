import { describe, expect, it } from "vitest";
import {
  PATTERNS_KEY,
  THEME_KEY,
  parseCustomPatterns,
  parseTheme,
  readCustomPatterns,
  readTheme,
  writeCustomPatterns,
  writeTheme,
  type KeyValueStore,
} from "./storage";

function memoryStore(entries: Record<string, string> = {}): KeyValueStore & { entries: Map<string, string> } {
  const map = new Map(Object.entries(entries));
  return {
    entries: map,
    getItem: (key) => map.get(key) ?? null,
    setItem: (key, value) => void map.set(key, value),
  };
}

const failingStore: KeyValueStore = {
  getItem() {
    throw new Error("SecurityError");
  },
  setItem() {
    throw new Error("QuotaExceededError");
  },
};

describe("parseTheme", () => {
  it.each<[string | null, string]>([
    ["light", "light"],
    ["dark", "dark"],
    [null, "dark"],
    ["", "dark"],
    ["Light", "dark"],
    [" light", "dark"],
    ['"light"', "dark"],
    ["blue", "dark"],
  ])("%j gives %s", (raw, expected) => {
    expect(parseTheme(raw)).toBe(expected);
  });
});

describe("parseCustomPatterns", () => {
  const ticket = { id: "0d1c", label: "Ticket", pattern: "PROJ-\\d{4}" };

  it.each<[string, string | null, unknown[]]>([
    ["a missing key", null, []],
    ["text that is not JSON", "[{oops", []],
    ["an empty value", "", []],
    ["an object rather than an array", JSON.stringify({ 0: ticket }), []],
    ["a string", '"[]"', []],
    ["null", "null", []],
    ["an empty array", "[]", []],
    ["patterns in the user's order", JSON.stringify([ticket, { ...ticket, id: "2", label: "Badge" }]), [ticket, { ...ticket, id: "2", label: "Badge" }]],
    ["flags that are set", JSON.stringify([{ ...ticket, flags: "im" }]), [{ ...ticket, flags: "im" }]],
    ["flags that are null or empty mean none", JSON.stringify([{ ...ticket, flags: null }, { ...ticket, flags: "" }]), [ticket, ticket]],
    ["keys the scanner does not read are dropped", JSON.stringify([{ ...ticket, colour: "red" }]), [ticket]],
    [
      "entries the scanner would reject are left out, the rest kept",
      JSON.stringify([ticket, { id: "x", pattern: "a" }, { ...ticket, label: 7 }, "PROJ", null, { ...ticket, flags: 1 }]),
      [ticket],
    ],
  ])("%s", (_name, raw, expected) => {
    expect(parseCustomPatterns(raw)).toEqual(expected);
  });
});

describe("reading and writing the page's storage", () => {
  it("reads what was written", () => {
    const store = memoryStore();
    const patterns = [{ id: "1", label: "Ticket", pattern: "T-\\d+", flags: "i" }];
    writeTheme(store, "light");
    writeCustomPatterns(store, patterns);
    expect(store.entries.get(THEME_KEY)).toBe("light");
    expect(JSON.parse(store.entries.get(PATTERNS_KEY) ?? "")).toEqual(patterns);
    expect(readTheme(store)).toBe("light");
    expect(readCustomPatterns(store)).toEqual(patterns);
  });

  it.each([
    ["storage that throws", failingStore],
    ["no storage at all", null],
  ])("falls back to the defaults with %s, and writing does not throw", (_name, store) => {
    expect(readTheme(store)).toBe("dark");
    expect(readCustomPatterns(store)).toEqual([]);
    expect(() => writeTheme(store, "light")).not.toThrow();
    expect(() => writeCustomPatterns(store, [])).not.toThrow();
  });
});

describe("takeHideNotice", () => {
  it("is owed once, then never again", async () => {
    const { takeHideNotice, HIDE_NOTICE_KEY } = await import("./storage");
    const map = new Map<string, string>();
    const store = { getItem: (k: string) => map.get(k) ?? null, setItem: (k: string, v: string) => void map.set(k, v) };
    expect(takeHideNotice(store)).toBe(true);
    expect(map.get(HIDE_NOTICE_KEY)).toBe("1");
    expect(takeHideNotice(store)).toBe(false);
  });
});
