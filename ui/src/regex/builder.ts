// The Regex Builder's logic apart from drawing: the snippet library, the
// live test in the scanner's own engine (the test_pattern command, so what
// it shows is what a scan finds), highlighting and saving into the shared
// pattern list.
import type { CommandArgs, CustomPattern, PatternTestResult, TextSpan } from "../bridge";

export const TEST_DELAY_MS = 250;
export const STATUS_MS = 4000;
export const MATCH_CAP = 500;
export const DETAIL_CAP = 50;

export interface Snippet {
  id: string;
  label: string;
  pattern: string;
  flags: string;
  description: string;
  sample: string;
}

export const SNIPPETS: Snippet[] = [
  {
    id: "email",
    label: "Email Address",
    pattern: "[a-zA-Z0-9._%+-]+@[a-zA-Z0-9.-]+\\.[a-zA-Z]{2,}",
    flags: "g",
    description: "A generic email address — local part, @, domain, TLD.",
    sample: "Reach me at dana.whitfield@northwind-labs.com or dana+news@example.co.uk.",
  },
  {
    id: "phone-us",
    label: "US Phone Number",
    pattern: "\\(?\\d{3}\\)?[-.\\s]?\\d{3}[-.\\s]?\\d{4}",
    flags: "g",
    description: "US-style 10-digit phone number, with optional parens/dashes/dots.",
    sample: "Call me at (555) 123-4567 or 555.987.6543.",
  },
  {
    id: "ipv4",
    label: "IPv4 Address",
    pattern: "\\b(?:\\d{1,3}\\.){3}\\d{1,3}\\b",
    flags: "g",
    description: "Four dot-separated number groups — doesn't validate the 0-255 range.",
    sample: "The server responded from 192.168.1.42 and 10.0.0.1.",
  },
  {
    id: "uuid",
    label: "UUID",
    pattern: "[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}",
    flags: "g",
    description: "Standard 8-4-4-4-12 hex UUID/GUID.",
    sample: "Request ID: 550e8400-e29b-41d4-a716-446655440000",
  },
  {
    id: "url",
    label: "URL",
    pattern: "https?://[^\\s]+",
    flags: "g",
    description: "http:// or https:// followed by anything up to the next whitespace.",
    sample: "See https://docs.example.com/guides/setup?lang=en&step=2 for details.",
  },
  {
    id: "hex-color",
    label: "Hex Color",
    pattern: "#(?:[0-9a-fA-F]{3}){1,2}\\b",
    flags: "g",
    description: "A CSS-style hex color, 3 or 6 digits.",
    sample: "Brand colors: #6C9BF5 and #fff.",
  },
  {
    id: "zip-us",
    label: "US ZIP Code",
    pattern: "\\b\\d{5}(?:-\\d{4})?\\b",
    flags: "g",
    description: "5-digit ZIP, optionally with the +4 extension.",
    sample: "Ship it to 94103 or 94103-1234.",
  },
  {
    id: "ticket-id",
    label: "Internal Ticket ID",
    pattern: "\\b[A-Z]{2,6}-\\d{3,6}\\b",
    flags: "g",
    description:
      "A JIRA-style project prefix plus number, e.g. PROJ-1234. Edit the prefix to match your own convention.",
    sample: "Fixed in ENG-4821, blocked by OPS-17.",
  },
  {
    id: "generic-token",
    label: "Generic API Token",
    pattern: "\\b[A-Za-z0-9_-]{32,}\\b",
    flags: "g",
    description:
      "Any long, unbroken run of token-safe characters — a blunt catch-all for opaque secrets. Prone to false positives on hashes/IDs; tighten it for your data.",
    sample: "export TOKEN=sk_live_4f9a2c7e1b8d3f6a0c5e9b2d7f4a1c8e3b6d9f2a",
  },
];

export interface TestMatch {
  index: number;
  text: string;
  groups: string[];
  namedGroups: [string, string][];
}

export interface TestOutcome {
  /** The scanner's reason for refusing the pattern. */
  error: string | null;
  /** Why the test could not run at all (too long a text, a failed call); it does not block saving. */
  problem: string | null;
  matches: TestMatch[];
  capped: boolean;
}

export const NO_OUTCOME: TestOutcome = { error: null, problem: null, matches: [], capped: false };

/** What one test ran on; its outcome is current only while all three are unchanged. */
export interface TestRequest {
  pattern: string;
  flags: string;
  text: string;
}

export function sameRequest(a: TestRequest, b: TestRequest): boolean {
  return a.pattern === b.pattern && a.flags === b.flags && a.text === b.text;
}

/** The flags while testing: always global, whatever was stored. */
export function withGlobal(flags: string | undefined): string {
  const given = flags ?? "";
  return given.includes("g") ? given : `${given}g`;
}

/** The flags as stored: the first g removed, undefined when nothing is left. */
export function storedFlags(flags: string): string | undefined {
  const rest = flags.replace("g", "");
  return rest === "" ? undefined : rest;
}

export function toggleFlag(flags: string, letter: string): string {
  return flags.includes(letter) ? flags.replace(letter, "") : flags + letter;
}

/** The largest test string the scanner's engine takes, in UTF-8 bytes. */
export const MAX_TEST_BYTES = 1 << 20;
export const TOO_LONG = "The test string is too long to test live (more than 1 MB).";

export function utf8Length(text: string): number {
  return new TextEncoder().encode(text).length;
}

/** The page's outcome from the scanner's answer, whose offsets are already UTF-16. */
export function outcomeFromResult(text: string, result: PatternTestResult): TestOutcome {
  if ("error" in result) return { ...NO_OUTCOME, error: result.error };
  const slice = (span: TextSpan | null) => (span === null ? "" : text.slice(span.start, span.end));
  const matches = result.matches.slice(0, MATCH_CAP).map((found) => ({
    index: found.start,
    text: slice(found),
    groups: found.groups.map(slice),
    namedGroups: result.groupNames.flatMap((name, at): [string, string][] =>
      name === "" ? [] : [[name, slice(found.groups[at] ?? null)]],
    ),
  }));
  return { ...NO_OUTCOME, matches, capped: result.truncated || result.matches.length > MATCH_CAP };
}

export type PatternTester = (args: CommandArgs<"test_pattern">) => Promise<PatternTestResult>;

/** Runs one test in the scanner's engine; an empty pattern gives nothing without a call. */
export async function runTest(request: TestRequest, test: PatternTester): Promise<TestOutcome> {
  if (request.pattern === "") return NO_OUTCOME;
  if (utf8Length(request.text) > MAX_TEST_BYTES) return { ...NO_OUTCOME, problem: TOO_LONG };
  try {
    return outcomeFromResult(request.text, await test({ ...request }));
  } catch (reason) {
    return { ...NO_OUTCOME, problem: String(reason) };
  }
}

export interface Piece {
  text: string;
  marked: boolean;
}

/** The test string cut into plain and marked pieces; an empty match shows as one space. */
export function highlight(text: string, outcome: TestOutcome): Piece[] {
  if (outcome.error !== null || outcome.matches.length === 0) return [{ text, marked: false }];
  const pieces: Piece[] = [];
  let cursor = 0;
  for (const match of outcome.matches) {
    if (match.index > cursor) pieces.push({ text: text.slice(cursor, match.index), marked: false });
    pieces.push({ text: match.text === "" ? " " : match.text, marked: true });
    cursor = Math.max(cursor, match.index + match.text.length);
  }
  if (cursor < text.length) pieces.push({ text: text.slice(cursor), marked: false });
  return pieces;
}

/** Valid means saveable: the scanner's engine has tested this very pattern and took it. */
export function isValid(current: boolean, outcome: TestOutcome): boolean {
  return current && outcome.error === null;
}

export const NEED_LABEL = "Give it a label first.";
export const FIX_ERROR = "Fix the pattern error before saving.";

export interface SaveRequest {
  patterns: readonly CustomPattern[];
  editingId: string | null;
  label: string;
  pattern: string;
  flags: string;
  valid: boolean;
  newId(): string;
}

export type SaveOutcome =
  | { ok: false; status: string }
  | { ok: true; status: string; patterns: CustomPattern[]; saved: CustomPattern };

export function savePattern(request: SaveRequest): SaveOutcome {
  const label = request.label.trim();
  if (label === "") return { ok: false, status: NEED_LABEL };
  if (!request.valid) return { ok: false, status: FIX_ERROR };
  const id = request.editingId ?? request.newId();
  const flags = storedFlags(request.flags);
  const saved: CustomPattern = flags === undefined ? { id, label, pattern: request.pattern } : { id, label, pattern: request.pattern, flags };
  const existing = request.patterns.findIndex((entry) => entry.id === id);
  const patterns =
    existing < 0 ? [...request.patterns, saved] : request.patterns.map((entry, at) => (at === existing ? saved : entry));
  const verb = existing < 0 ? "Saved" : "Updated";
  return { ok: true, status: `${verb} — "${label}" is active in Sanitize.`, patterns, saved };
}

/** A pattern on screen that Save could mean: the one built from an example. */
export interface BuiltCandidate {
  pattern: string;
  flags: string;
}

/**
 * The pattern built from an example when it is on screen and differs from
 * the pattern field: then two candidates are shown and Save must ask which.
 */
export function rivalCandidate(fieldPattern: string, built: BuiltCandidate | null): BuiltCandidate | null {
  if (built === null || built.pattern === "" || built.pattern === fieldPattern) return null;
  return built;
}

export function patternTooltip(entry: CustomPattern): string {
  return `/${entry.pattern}/${entry.flags ?? ""}`;
}
