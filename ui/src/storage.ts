// The two things the interface keeps between runs, in the web view's local
// storage. Reading never fails: anything unreadable gives the default.
import type { CustomPattern } from "./bridge";
import { DEFAULT_FORGET_AFTER_MINUTES, parseForgetAfter } from "./restore";

export const PATTERNS_KEY = "quillet_custom_patterns";
export const THEME_KEY = "quillet_theme";
export const SHORTCUT_KEY = "quillet_shortcut";
export const HIDE_NOTICE_KEY = "quillet_hide_notice_shown";
export const FORGET_AFTER_KEY = "quillet_forget_after_minutes";

/** The user's shortcut choice: a key such as "Ctrl+Shift+V", "off", or null before the first choice. */
export type ShortcutChoice = string | null;

export type Theme = "dark" | "light";

/** The part of the Storage interface used here, so tests can pass a Map-backed one. */
export interface KeyValueStore {
  getItem(key: string): string | null;
  setItem(key: string, value: string): void;
}

export function parseTheme(raw: string | null): Theme {
  return raw === "light" ? "light" : "dark";
}

function isString(value: unknown): value is string {
  return typeof value === "string";
}

// One malformed entry would make the backend reject every scan that carries
// the list, so such entries are dropped rather than sent.
function toPattern(value: unknown): CustomPattern | null {
  if (typeof value !== "object" || value === null || Array.isArray(value)) return null;
  const { id, label, pattern, flags } = value as Record<string, unknown>;
  if (!isString(id) || !isString(label) || !isString(pattern)) return null;
  if (flags !== undefined && flags !== null && !isString(flags)) return null;
  return isString(flags) && flags !== "" ? { id, label, pattern, flags } : { id, label, pattern };
}

export function parseCustomPatterns(raw: string | null): CustomPattern[] {
  if (raw === null) return [];
  let parsed: unknown;
  try {
    parsed = JSON.parse(raw);
  } catch {
    return [];
  }
  if (!Array.isArray(parsed)) return [];
  return parsed.map(toPattern).filter((pattern): pattern is CustomPattern => pattern !== null);
}

function read(store: KeyValueStore | null, key: string): string | null {
  try {
    return store ? store.getItem(key) : null;
  } catch {
    return null;
  }
}

// A full or refused storage only costs persistence; the interface carries on.
function write(store: KeyValueStore | null, key: string, value: string): void {
  try {
    store?.setItem(key, value);
  } catch {
    /* not kept */
  }
}

export function readTheme(store: KeyValueStore | null): Theme {
  return parseTheme(read(store, THEME_KEY));
}

export function writeTheme(store: KeyValueStore | null, theme: Theme): void {
  write(store, THEME_KEY, theme);
}

export function readCustomPatterns(store: KeyValueStore | null): CustomPattern[] {
  return parseCustomPatterns(read(store, PATTERNS_KEY));
}

export function writeCustomPatterns(store: KeyValueStore | null, patterns: readonly CustomPattern[]): void {
  write(store, PATTERNS_KEY, JSON.stringify(patterns));
}

export function readShortcut(store: KeyValueStore | null): ShortcutChoice {
  const raw = read(store, SHORTCUT_KEY);
  return raw === null || raw.trim() === "" ? null : raw;
}

export function writeShortcut(store: KeyValueStore | null, choice: string): void {
  write(store, SHORTCUT_KEY, choice);
}

/** Minutes of idle time before remembered values are forgotten; anything unreadable gives the default. */
export function readForgetAfter(store: KeyValueStore | null): number {
  return parseForgetAfter(read(store, FORGET_AFTER_KEY)) ?? DEFAULT_FORGET_AFTER_MINUTES;
}

export function writeForgetAfter(store: KeyValueStore | null, minutes: number): void {
  write(store, FORGET_AFTER_KEY, String(minutes));
}

/** Whether the one-time notice about hiding to the tray is still owed; marks it given. */
export function takeHideNotice(store: KeyValueStore | null): boolean {
  if (read(store, HIDE_NOTICE_KEY) !== null) return false;
  write(store, HIDE_NOTICE_KEY, "1");
  return true;
}

/** The page's local storage; merely touching it can throw when storage is disabled. */
export function pageStorage(): KeyValueStore | null {
  try {
    return globalThis.localStorage ?? null;
  } catch {
    return null;
  }
}
