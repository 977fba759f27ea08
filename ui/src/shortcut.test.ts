import { describe, expect, it } from "vitest";
import type { ShortcutStatus } from "./bridge";
import { DEFAULT_SHORTCUT, shortcutLine, startAction } from "./shortcut";
import { readShortcut, SHORTCUT_KEY, writeShortcut, type KeyValueStore } from "./storage";

const support = (via: ShortcutStatus["via"], handsOn: boolean, problem = ""): ShortcutStatus => ({
  shortcut: null,
  via,
  handsOn,
  problem,
});

describe("startAction", () => {
  it.each([
    ["a stored key is bound as it is", "Ctrl+Alt+V", support("portal", false), { kind: "bind", shortcut: "Ctrl+Alt+V", remember: false }],
    ["a stored off binds nothing", "off", support("x11", true), { kind: "bind", shortcut: null, remember: false }],
    ["X11 that hands the key on takes the default", null, support("x11", true), { kind: "bind", shortcut: DEFAULT_SHORTCUT, remember: true }],
    ["X11 without handing on asks first", null, support("x11", false), { kind: "ask" }],
    ["the portal asks first", null, support("portal", false), { kind: "ask" }],
    ["no way to bind asks nothing", null, support("none", false, "no X display"), { kind: "bind", shortcut: null, remember: false }],
  ] as const)("%s", (_name, stored, status, expected) => {
    expect(startAction(stored, status)).toEqual(expected);
  });
});

describe("shortcutLine", () => {
  it("names the key in force, with a limit the shell reports", () => {
    expect(shortcutLine({ shortcut: "Ctrl+Shift+V", via: "x11", handsOn: true, problem: "" }, null)).toEqual({
      shortcut: "Ctrl+Shift+V",
      note: "",
      problem: false,
    });
    expect(shortcutLine({ shortcut: "Ctrl+Alt+V", via: "x11", handsOn: false, problem: "only while X11 has focus" }, null))
      .toEqual({ shortcut: "Ctrl+Alt+V", note: "Note: only while X11 has focus.", problem: true });
  });

  it("says why there is no shortcut, or that it is off", () => {
    expect(shortcutLine(support("none", false, "no X display"), null)).toEqual({
      shortcut: null,
      note: "No global shortcut: no X display.",
      problem: true,
    });
    expect(shortcutLine(support("x11", true), "off")).toEqual({ shortcut: null, note: "The global shortcut is off.", problem: false });
    expect(shortcutLine(null, null)).toEqual({ shortcut: null, note: "", problem: false });
  });
});

describe("shortcut storage", () => {
  it("reads nothing as no choice yet and keeps what was written", () => {
    const map = new Map<string, string>();
    const store: KeyValueStore = { getItem: (k) => map.get(k) ?? null, setItem: (k, v) => void map.set(k, v) };
    expect(readShortcut(store)).toBeNull();
    writeShortcut(store, "off");
    expect(map.get(SHORTCUT_KEY)).toBe("off");
    expect(readShortcut(store)).toBe("off");
    expect(readShortcut(null)).toBeNull();
  });
});
