// The global shortcut as the interface handles it: which key to ask the
// shell for at start, when to ask the user first, and what the clipboard
// strip says about it.
import type { ShortcutStatus } from "./bridge";
import type { ShortcutChoice } from "./storage";

export const DEFAULT_SHORTCUT = "Ctrl+Shift+V";
export const SHORTCUT_OFF = "off";

/** The keys offered; Ctrl+Shift+V is also the paste key of most terminals. */
export const SHORTCUT_CHOICES: readonly string[] = ["Ctrl+Shift+V", "Ctrl+Alt+V", "Super+Shift+V", "Ctrl+Alt+C"];

export type StartAction =
  /** Bind this key (null: keep the shortcut off). */
  | { kind: "bind"; shortcut: string | null; remember: boolean }
  /** Ask the user to choose before anything is bound. */
  | { kind: "ask" };

/**
 * What to do at start. A stored choice is used as it is. Without one the
 * default is taken only where the key still reaches the focused window
 * after cleaning, so it can't take paste away from terminals; elsewhere the
 * user chooses first. Where no shortcut can be had there is nothing to ask.
 */
export function startAction(stored: ShortcutChoice, support: ShortcutStatus): StartAction {
  if (stored !== null) return { kind: "bind", shortcut: stored === SHORTCUT_OFF ? null : stored, remember: false };
  if (support.via === "none") return { kind: "bind", shortcut: null, remember: false };
  if (support.via === "x11" && support.handsOn) return { kind: "bind", shortcut: DEFAULT_SHORTCUT, remember: true };
  return { kind: "ask" };
}

/** Why the user is asked to choose. */
export function askReason(support: ShortcutStatus): string {
  return support.via === "portal"
    ? "Ctrl+Shift+V is the paste key of most terminals, and on this desktop quillet can't pass it on after cleaning."
    : "Ctrl+Shift+V is the paste key of most terminals, and here quillet can't pass it on after cleaning.";
}

export interface ShortcutLine {
  /** The key in force, shown in the strip's sentence; null when there is none. */
  shortcut: string | null;
  /** A note after the sentence, or about why there is no shortcut. */
  note: string;
  /** Whether the note reports a problem rather than a choice. */
  problem: boolean;
}

/** What the clipboard strip says about the shortcut, given the shell's status and the user's choice. */
export function shortcutLine(status: ShortcutStatus | null, choice: ShortcutChoice): ShortcutLine {
  if (status === null) return { shortcut: null, note: "", problem: false };
  if (status.shortcut !== null) {
    const note = status.problem !== "" ? `Note: ${status.problem}.` : "";
    return { shortcut: status.shortcut, note, problem: status.problem !== "" };
  }
  if (status.problem !== "") return { shortcut: null, note: `No global shortcut: ${status.problem}.`, problem: true };
  if (choice === SHORTCUT_OFF) return { shortcut: null, note: "The global shortcut is off.", problem: false };
  return { shortcut: null, note: "", problem: false };
}
