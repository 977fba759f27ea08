// The Restore view's logic: how a restored answer is shown (placeholders
// left alone marked by why), its status line, how a remembered prompt is
// named in the picker, and the idle time before values are forgotten.
import type { CommandResult } from "./bridge";

export type RestoreResult = CommandResult<"restore_text">;
export type RememberedPrompt = CommandResult<"list_remembered_prompts">["prompts"][number];

export const DEFAULT_FORGET_AFTER_MINUTES = 30;
export const MIN_FORGET_AFTER_MINUTES = 1;
export const MAX_FORGET_AFTER_MINUTES = 1440;

export type SegmentKind = "text" | "unknown" | "ambiguous" | "altered";

export interface RestoredSegment {
  kind: SegmentKind;
  text: string;
}

/**
 * Splits the restored text so that every placeholder the backend left alone
 * can be marked: unknown ones (no remembered prompt holds them), ambiguous
 * ones (remembered prompts disagree on their value) and altered ones (a
 * remembered placeholder changed on the way: "[Masked_Email_1 ]").
 */
export function restoredSegments(
  result: Pick<RestoreResult, "restored" | "unknown" | "ambiguous"> & { altered?: string[] },
): RestoredSegment[] {
  const kinds = new Map<string, SegmentKind>();
  for (const placeholder of result.unknown) if (placeholder) kinds.set(placeholder, "unknown");
  for (const placeholder of result.ambiguous) if (placeholder) kinds.set(placeholder, "ambiguous");
  for (const placeholder of result.altered ?? []) if (placeholder) kinds.set(placeholder, "altered");
  const segments: RestoredSegment[] = [];
  const push = (kind: SegmentKind, text: string) => {
    if (!text) return;
    const last = segments[segments.length - 1];
    if (kind === "text" && last?.kind === "text") last.text += text;
    else segments.push({ kind, text });
  };
  // Longest first, so that a placeholder is never split by a shorter one it contains.
  const wanted = [...kinds.keys()].sort((a, b) => b.length - a.length);
  const text = result.restored;
  let cursor = 0;
  let plainFrom = 0;
  while (cursor < text.length) {
    const match = text[cursor] === "[" ? wanted.find((p) => text.startsWith(p, cursor)) : undefined;
    if (match === undefined) {
      cursor += 1;
      continue;
    }
    push("text", text.slice(plainFrom, cursor));
    push(kinds.get(match) ?? "text", match);
    cursor += match.length;
    plainFrom = cursor;
  }
  push("text", text.slice(plainFrom));
  return segments;
}

function placeholders(count: number): string {
  return count === 1 ? "1 placeholder" : `${count} placeholders`;
}

/** The line under the restored text: what was put back and what was left alone. */
export function restoreSummary(
  result: Pick<RestoreResult, "restoredCount" | "unknown" | "ambiguous" | "promptId"> & { altered?: string[] },
): string {
  if (result.promptId === null) return "Nothing is remembered: clean a prompt with Copy Safe Prompt first.";
  const parts = [`Restored ${placeholders(result.restoredCount)}.`];
  if (result.unknown.length > 0) {
    parts.push(`${placeholders(result.unknown.length)} not made by quillet (or already forgotten) left as they are.`);
  }
  if (result.ambiguous.length > 0) {
    parts.push(
      `${placeholders(result.ambiguous.length)} stood for different values in different prompts: left as they are — pick the prompt above.`,
    );
  }
  const altered = result.altered ?? [];
  if (altered.length > 0) {
    parts.push(
      `${placeholders(altered.length)} changed on the way (a space, a zero or a backslash added): not restored — write ${altered.length === 1 ? "it" : "them"} as quillet did, e.g. ${altered[0].includes("TOKEN_") ? "[TOKEN_1ce24e]" : "[Masked_Email_1]"}.`,
    );
  }
  return parts.join(" ");
}

function twoDigits(value: number): string {
  return String(value).padStart(2, "0");
}

type LabelledPrompt = Pick<RememberedPrompt, "time" | "firstWords" | "placeholderCount">;

function label(prompt: LabelledPrompt, withSeconds: boolean): string {
  const at = new Date(prompt.time);
  const seconds = withSeconds ? `:${twoDigits(at.getSeconds())}` : "";
  const time = `${twoDigits(at.getHours())}:${twoDigits(at.getMinutes())}${seconds}`;
  const words = prompt.firstWords.trim() || "(no text)";
  return `${time} · ${words} (${placeholders(prompt.placeholderCount)})`;
}

/** A remembered prompt in the picker: the time it was cleaned and its first words (which hold placeholders, never values). */
export function promptLabel(prompt: LabelledPrompt): string {
  return label(prompt, false);
}

/**
 * The picker's labels, one per prompt and all different: two prompts
 * cleaned in the same minute with the same first words get their seconds,
 * and any still alike a number in the list ("#2").
 */
export function promptLabels(prompts: readonly LabelledPrompt[]): string[] {
  const count = (labels: string[]) => labels.reduce((seen, text) => seen.set(text, (seen.get(text) ?? 0) + 1), new Map<string, number>());
  const plain = prompts.map((prompt) => label(prompt, false));
  const plainCount = count(plain);
  const timed = prompts.map((prompt, at) => ((plainCount.get(plain[at]) ?? 0) > 1 ? label(prompt, true) : plain[at]));
  const timedCount = count(timed);
  return timed.map((text, at) => ((timedCount.get(text) ?? 0) > 1 ? `${text} #${at + 1}` : text));
}

/**
 * The prompt to restore with: the one picked while it is still remembered,
 * else none, which the backend takes as the most recent.
 */
export function chosenPrompt(picked: number | null, prompts: readonly Pick<RememberedPrompt, "id">[]): number | null {
  return picked !== null && prompts.some((prompt) => prompt.id === picked) ? picked : null;
}

/** The idle time as the backend accepts it: whole minutes from 1 to 1440; anything else is null. */
export function parseForgetAfter(raw: string | null): number | null {
  if (raw === null || !/^\s*\d+\s*$/.test(raw)) return null;
  const minutes = Number(raw);
  return minutes >= MIN_FORGET_AFTER_MINUTES && minutes <= MAX_FORGET_AFTER_MINUTES ? minutes : null;
}
