// Turns a typed example value into a pattern: the example is cut into runs
// of digits, letters and other characters, and each run is either kept
// exact or generalised by the user's clicks.

export type BaseKind = "digit" | "alpha" | "literal";
export type RunKind = "digit" | "alpha" | "alnum" | "literal";
export type LengthMode = "exact" | "flexible";

export interface ExampleRun {
  id: string;
  text: string;
  baseKind: BaseKind;
  kind: RunKind;
  lengthMode: LengthMode;
  optional: boolean;
}

export interface BuilderOptions {
  wholeWord: boolean;
  ignoreCase: boolean;
}

export const INITIAL_EXAMPLE = "PROJ-4821";

export const KIND_NAMES: Record<RunKind, string> = {
  digit: "any digits",
  alpha: "any letters",
  alnum: "letters or digits",
  literal: "exact text",
};

const CYCLES: Record<BaseKind, RunKind[]> = {
  digit: ["digit", "literal"],
  alpha: ["alpha", "alnum", "literal"],
  literal: ["literal"],
};

// Ids stay unique across rebuilds so the view never reuses a stale key.
let lastRunId = 0;

function classOf(ch: string): BaseKind {
  if (ch >= "0" && ch <= "9") return "digit";
  if ((ch >= "A" && ch <= "Z") || (ch >= "a" && ch <= "z")) return "alpha";
  return "literal";
}

export function cutRuns(example: string): ExampleRun[] {
  const runs: ExampleRun[] = [];
  for (const ch of example) {
    const baseKind = classOf(ch);
    const last = runs[runs.length - 1];
    if (last && last.baseKind === baseKind) {
      last.text += ch;
      continue;
    }
    lastRunId++;
    runs.push({ id: `run-${lastRunId}`, text: ch, baseKind, kind: baseKind, lengthMode: "exact", optional: false });
  }
  return runs;
}

/** The next kind a click on the run gives; a punctuation run never changes. */
export function cycleKind(run: ExampleRun): ExampleRun {
  const cycle = CYCLES[run.baseKind];
  const next = cycle[(cycle.indexOf(run.kind) + 1) % cycle.length];
  return { ...run, kind: next };
}

export function toggleLength(run: ExampleRun): ExampleRun {
  return { ...run, lengthMode: run.lengthMode === "exact" ? "flexible" : "exact" };
}

export function toggleOptional(run: ExampleRun): ExampleRun {
  return { ...run, optional: !run.optional };
}

export function canChangeKind(run: ExampleRun): boolean {
  return run.baseKind !== "literal";
}

/** Which toggle a run shows: a length for generalised runs, presence for punctuation. */
export function runToggle(run: ExampleRun): "length" | "optional" | null {
  if (run.kind !== "literal") return "length";
  if (run.baseKind === "literal") return "optional";
  return null;
}

export function lengthLabel(run: ExampleRun): string {
  return run.lengthMode === "exact" ? `exactly ${[...run.text].length}` : "1 or more";
}

export function escapeLiteral(text: string): string {
  return text.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
}

/** What a run matches, in words that agree with the class it becomes. */
export function kindName(run: ExampleRun): string {
  if (run.kind !== "alpha") return KIND_NAMES[run.kind];
  const cls = letterClass(run.text);
  return cls === "[A-Z]" ? "any capital letters" : cls === "[a-z]" ? "any small letters" : KIND_NAMES.alpha;
}

function letterClass(text: string): string {
  if (text === text.toUpperCase()) return "[A-Z]";
  if (text === text.toLowerCase()) return "[a-z]";
  return "[A-Za-z]";
}

function runPattern(run: ExampleRun): string {
  if (run.kind === "literal") {
    const escaped = escapeLiteral(run.text);
    if (!run.optional) return escaped;
    return [...escaped].length === 1 ? `${escaped}?` : `(?:${escaped})?`;
  }
  const cls = run.kind === "digit" ? "\\d" : run.kind === "alpha" ? letterClass(run.text) : "[A-Za-z0-9]";
  return run.lengthMode === "exact" ? `${cls}{${[...run.text].length}}` : `${cls}+`;
}

export function buildPattern(runs: readonly ExampleRun[], options: BuilderOptions): string {
  const body = runs.map(runPattern).join("");
  if (body === "" || !options.wholeWord) return body;
  return `\\b${body}\\b`;
}

export function builderFlags(options: BuilderOptions): string {
  return options.ignoreCase ? "gi" : "g";
}
