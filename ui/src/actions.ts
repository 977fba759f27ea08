// The strips' actions: which calls they make with what, and the status each
// outcome leaves. The bridge is passed in so the calls can be checked apart
// from the page.
import type {
  CommandArgs,
  CommandName,
  CommandResult,
  CustomPattern,
  OpenDialogOptions,
  RedactionMode,
  UpdateCheckResult,
} from "./bridge";
import {
  CANCELLED_ERROR,
  FILE_CANCELLED,
  clipboardCleaned,
  clipboardFailed,
  fileCleaned,
  fileFailed,
  updateChecked,
  updateFailed,
} from "./messages";

export interface Calls {
  invoke<K extends CommandName>(name: K, args: CommandArgs<K>): Promise<CommandResult<K>>;
  openFileDialog(options: OpenDialogOptions): Promise<unknown>;
}

/** What every scanning command is given besides its own input. */
export interface ScanSettings {
  sensitivity: number;
  mode: RedactionMode;
  customPatterns: CustomPattern[];
}

// The backend rejects anything but an integer byte; the slider gives one,
// this keeps a stray fraction from failing every call.
function scanArgs(settings: ScanSettings): ScanSettings {
  return {
    sensitivity: Math.round(settings.sensitivity),
    mode: settings.mode,
    customPatterns: settings.customPatterns,
  };
}

export function sanitizeArgs(text: string, settings: ScanSettings): CommandArgs<"sanitize_text"> {
  const { sensitivity, mode, customPatterns } = scanArgs(settings);
  return { text, sensitivity, mode, customPatterns };
}

export function rememberArgs(settings: Pick<ScanSettings, "sensitivity" | "mode">): CommandArgs<"remember_settings"> {
  return { sensitivity: Math.round(settings.sensitivity), mode: settings.mode };
}

// Errors come over the bridge as strings; anything else is shown as best it can be.
function errorText(reason: unknown): string {
  if (typeof reason === "string") return reason;
  if (reason instanceof Error) return reason.message;
  return String(reason);
}

export interface ClipboardOutcome {
  status: string;
  failed: boolean;
}

/** Cleans the system clipboard; resolves with the status to show. */
export async function cleanClipboard(calls: Calls, settings: ScanSettings): Promise<ClipboardOutcome> {
  try {
    const result = await calls.invoke("clean_clipboard", scanArgs(settings));
    return { status: clipboardCleaned(result.findingsCount), failed: false };
  } catch (reason) {
    return { status: clipboardFailed(errorText(reason)), failed: true };
  }
}

export const FILE_DIALOG: OpenDialogOptions = {
  title: "Choose a file to clean",
  acceptLabel: "_Clean",
  filters: [
    {
      name: "Text, PDF, DOCX, and Spreadsheets",
      extensions: [
        "txt", "md", "json", "yaml", "yml", "csv", "tsv", "log", "xml", "html", "htm", "ini", "conf", "env",
        "toml", "js", "ts", "tsx", "jsx", "py", "rs", "go", "java", "c", "cpp", "h", "rb", "php", "sql",
        "pdf", "docx", "xlsx", "xls", "xlsm", "ods",
      ],
    },
    { name: "All Files", extensions: ["*"] },
  ],
};

export interface FileOutcome {
  status: string;
  /** The written copy, when there is one to open. */
  outputPath: string | null;
}

/**
 * Asks for a file and cleans it. Resolves with null when no single file was
 * chosen, leaving the previous outcome alone; `started` runs with the chosen
 * path once cleaning begins.
 */
export async function cleanFile(
  calls: Calls,
  settings: ScanSettings,
  started: (path: string) => void,
): Promise<FileOutcome | null> {
  let chosen: unknown;
  try {
    chosen = await calls.openFileDialog(FILE_DIALOG);
  } catch {
    return null;
  }
  if (typeof chosen !== "string") return null;
  started(chosen);
  try {
    const result = await calls.invoke("clean_file", { path: chosen, ...scanArgs(settings) });
    return { status: fileCleaned(result), outputPath: result.outputPath };
  } catch (reason) {
    const error = errorText(reason);
    return { status: error === CANCELLED_ERROR ? FILE_CANCELLED : fileFailed(error), outputPath: null };
  }
}

/** Asks the running clean to stop; its own answer then reports the outcome. */
export async function cancelFileClean(calls: Calls): Promise<void> {
  try {
    await calls.invoke("cancel_file_clean", {});
  } catch {
    // The clean's answer still comes; a failed request only means it runs to its end.
  }
}

export interface UpdateOutcome {
  status: string;
  result: UpdateCheckResult | null;
}

export async function checkForUpdate(calls: Calls): Promise<UpdateOutcome> {
  try {
    const result = await calls.invoke("check_for_update", {});
    return { status: updateChecked(result), result };
  } catch (reason) {
    return { status: updateFailed(errorText(reason)), result: null };
  }
}
