// The one way the page talks to the native side: posting {cmd, args} on
// window.quilletBridge (see channel.ts) returns a Promise of an envelope,
// {ok: true, value} or {ok: false, error}. Commands and shell services
// share that channel.

export type RedactionMode = "mask" | "remove" | "tokenize";

export type FindingType =
  | "EMAIL"
  | "API_KEY"
  | "PHONE"
  | "CREDENTIAL"
  | "SSN"
  | "JWT"
  | "CREDIT_CARD"
  | "IP_ADDRESS"
  | "PRIVATE_KEY"
  | "SECRET"
  | "CUSTOM"
  | "IBAN";

/** 0 to 100; the native side reads it as an unsigned byte, so send an integer. */
export type Sensitivity = number;

/** 0 to 100, higher is safer. */
export type LeakScore = number;

export interface Finding {
  type: FindingType;
  /** Offsets into the scanned text. */
  start: number;
  end: number;
  /** Set on CUSTOM findings: the label of the pattern that matched. */
  customLabel?: string;
  /** Set when the finding is a known provider's token: "GitHub", "OpenAI"... */
  provider?: string;
}

export interface CustomPattern {
  id: string;
  label: string;
  pattern: string;
  flags?: string;
}

/** Offsets are UTF-16 code units into the text sent. */
export interface TextSpan {
  start: number;
  end: number;
}

/**
 * A pattern's matches found by the scanner's own engine, at most 1,000
 * ("truncated" when more followed), or the scanner's reason for refusing it.
 */
export type PatternTestResult =
  | {
      /** Each match with capture groups 1 and up; null for a group that took no part. */
      matches: (TextSpan & { groups: (TextSpan | null)[] })[];
      /** The name of each capture group, "" when unnamed. */
      groupNames: string[];
      truncated: boolean;
    }
  | { error: string };

export interface ReleaseEntry {
  version: string;
  pubDate: string;
  changes: string[];
}

export interface Commands {
  sanitize_text: {
    args: { text: string; sensitivity: Sensitivity; mode: RedactionMode; customPatterns: CustomPattern[] };
    /** tokenKeyProblem: in tokenize mode, why tokens will differ after a restart (the key file can't be used). */
    result: { sanitized: string; findings: Finding[]; leakScore: LeakScore; tokenKeyProblem?: string };
  };
  scan_text: {
    args: { text: string; sensitivity: Sensitivity; customPatterns: CustomPattern[] };
    result: { findings: Finding[]; leakScore: LeakScore };
  };
  clean_clipboard: {
    args: { sensitivity: Sensitivity; mode: RedactionMode; customPatterns: CustomPattern[] };
    result: { findingsCount: number; leakScore: LeakScore; changed: boolean };
  };
  clean_file: {
    args: { path: string; sensitivity: Sensitivity; mode: RedactionMode; customPatterns: CustomPattern[] };
    result: {
      outputPath: string;
      findingsCount: number;
      leakScore: LeakScore;
      formatPreserved: boolean;
      /** Where the findings were, in document order. */
      places?: { place: string; count: number }[];
      /** Parts of the package no reader understands, left out of the copy; absent when none. */
      unreadPartsLeftOut?: number;
    };
  };
  test_pattern: {
    args: { pattern: string; flags?: string; text: string };
    result: PatternTestResult;
  };
  /** How far the running clean_file is, in pages or package parts; total is 0 while unknown. */
  file_clean_progress: {
    args: Record<string, never>;
    result: { running: boolean; done: number; total: number };
  };
  /** Stops the running clean_file before it writes; that call then fails with the cancelled message. */
  cancel_file_clean: {
    args: Record<string, never>;
    result: null;
  };
  remember_settings: {
    args: { sensitivity: Sensitivity; mode: RedactionMode };
    result: null;
  };
  /** Cleans like sanitize_text and remembers which placeholder stood for which value (memory only). */
  remember_prompt: {
    args: { text: string; sensitivity: Sensitivity; mode: RedactionMode; customPatterns: CustomPattern[] };
    result: { sanitized: string; findings: Finding[]; leakScore: LeakScore };
  };
  /** Puts remembered values back into an answer; promptId null means the most recent prompt. */
  restore_text: {
    args: { text: string; promptId: number | null };
    /** altered: placeholders that came back changed ("[Masked_Email_1 ]", "[Masked_Email_01]"), not restored. */
    result: {
      restored: string;
      restoredCount: number;
      unknown: string[];
      ambiguous: string[];
      altered: string[];
      promptId: number | null;
    };
  };
  list_remembered_prompts: {
    args: Record<string, never>;
    result: {
      /** Newest first; shown by time and first words, never by value. */
      prompts: { id: number; time: number; firstWords: string; placeholderCount: number }[];
      forgetAfterMinutes: number;
    };
  };
  forget_values: { args: Record<string, never>; result: null };
  set_forget_after: { args: { minutes: number }; result: null };
  check_for_update: {
    args: Record<string, never>;
    result: {
      updateAvailable: boolean;
      currentVersion: string;
      latestVersion: string;
      /** Null when no build for this platform is published. */
      downloadUrl: string | null;
      notes: string | null;
      history: ReleaseEntry[];
    };
  };
}

export interface FileFilter {
  name: string;
  /** Without the dot: "txt", "md". */
  extensions: string[];
}

export interface OpenDialogOptions {
  title?: string;
  /** The accept button's label, with its mnemonic ("_Clean"); GTK's "_Open" when absent. */
  acceptLabel?: string;
  filters: FileFilter[];
}

/** The global shortcut in force and what this desktop allows. */
export interface ShortcutStatus {
  /** The key that cleans the clipboard; null when off or refused. */
  shortcut: string | null;
  /** How keys are bound here: an X11 grab, the desktop portal, or not at all. */
  via: "x11" | "portal" | "none";
  /** Whether the key still does its usual job in the focused window after cleaning. */
  handsOn: boolean;
  /** Why there is no shortcut, or what limits it; empty when all is well. */
  problem: string;
}

export interface ShellServices {
  "shell:open_url": { args: { url: string }; result: null };
  "shell:open_path": { args: { path: string }; result: null };
  "shell:reveal_item": { args: { path: string }; result: null };
  /** The chosen file, or null when the dialog was cancelled. */
  "shell:open_dialog": { args: OpenDialogOptions; result: string | null };
  "shell:hide_notice": { args: Record<string, never>; result: null };
  "shell:shortcut_status": { args: Record<string, never>; result: ShortcutStatus };
  "shell:set_shortcut": { args: { shortcut: string | null }; result: ShortcutStatus };
}

type Channel = Commands & ShellServices;

export type CommandName = keyof Commands;
export type CommandArgs<K extends CommandName> = Commands[K]["args"];
export type CommandResult<K extends CommandName> = Commands[K]["result"];

export type SanitizeResult = CommandResult<"sanitize_text">;
export type ClipboardCleanResult = CommandResult<"clean_clipboard">;
export type FileCleanResult = CommandResult<"clean_file">;
export type UpdateCheckResult = CommandResult<"check_for_update">;
export type FileCleanProgress = CommandResult<"file_clean_progress">;

export interface Message {
  cmd: string;
  args: unknown;
}

export type Envelope<T> = { ok: true; value: T } | { ok: false; error: string };

export interface QuilletMessageHandler {
  postMessage(message: Message): Promise<unknown>;
}

declare global {
  interface Window {
    /** The page's end of the native bridge, installed at start (channel.ts). */
    quilletBridge?: QuilletMessageHandler;
  }
}

function messageHandler(): QuilletMessageHandler | undefined {
  return globalThis.window?.quilletBridge;
}

// A failure from below the envelope (the handler missing, WebKit rejecting
// the post) is turned into a string too, so callers handle one kind of error.
function failureText(reason: unknown): string {
  if (typeof reason === "string") return reason;
  if (reason instanceof Error) return reason.message;
  return String(reason);
}

function openEnvelope<T>(cmd: string, reply: unknown): T {
  if (typeof reply === "object" && reply !== null && "ok" in reply) {
    const envelope = reply as { ok: unknown; value?: unknown; error?: unknown };
    if (envelope.ok === true && "value" in envelope) return envelope.value as T;
    if (envelope.ok === false && typeof envelope.error === "string") throw envelope.error;
  }
  throw `${cmd}: malformed reply from the native side`;
}

async function send<K extends keyof Channel>(cmd: K, args: Channel[K]["args"]): Promise<Channel[K]["result"]> {
  const handler = messageHandler();
  if (!handler) throw `${cmd}: the native bridge is not available`;
  let reply: unknown;
  try {
    reply = await handler.postMessage({ cmd, args });
  } catch (reason) {
    throw failureText(reason);
  }
  return openEnvelope<Channel[K]["result"]>(cmd, reply);
}

/** Runs a command; rejects with the native side's error string. */
export function invoke<K extends CommandName>(name: K, args: CommandArgs<K>): Promise<CommandResult<K>> {
  return send(name, args);
}

export function openUrl(url: string): Promise<null> {
  return send("shell:open_url", { url });
}

export function openPath(path: string): Promise<null> {
  return send("shell:open_path", { path });
}

export function revealItem(path: string): Promise<null> {
  return send("shell:reveal_item", { path });
}

export function openFileDialog(options: OpenDialogOptions): Promise<string | null> {
  return send("shell:open_dialog", options);
}

export function shortcutStatus(): Promise<ShortcutStatus> {
  return send("shell:shortcut_status", {});
}

/** Binds `shortcut` ("Ctrl+Shift+V"), or turns the shortcut off with null. */
export function setShortcut(shortcut: string | null): Promise<ShortcutStatus> {
  return send("shell:set_shortcut", { shortcut });
}

/** Tells the user, once, that closing the window keeps quillet in the tray. */
export function hideNotice(): Promise<null> {
  return send("shell:hide_notice", {});
}
