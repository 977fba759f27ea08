// Status texts of the Sanitize view and its strips, chosen from a result.
import type { FileCleanResult, UpdateCheckResult } from "./bridge";
import { clipboardAdvice, fileAdvice, updateAdvice } from "./errorAdvice";
import { placeSummary } from "./places";

export const COPIED = "Copied sanitized text to clipboard.";
export const COPIED_RESTORED = "Copied restored text to clipboard.";
export const FORGOT_VALUES = "Forgot every remembered value.";
export const SCANNING_CLIPBOARD = "Scanning clipboard…";
export const CLEANING_FILE = "Cleaning file…";
export const CANCELLING_FILE = "Cancelling…";
export const FILE_CANCELLED = "Cancelled. Nothing was written: no cleaned copy was made.";
/** What clean_file answers when it stopped because it was cancelled. */
export const CANCELLED_ERROR = "file error: cancelled; nothing was written";

function leaks(count: number): string {
  return count === 1 ? `${count} leak` : `${count.toLocaleString()} leaks`;
}

export function customPatternLine(count: number): string {
  if (count === 0) return "No custom patterns yet.";
  return count === 1 ? `${count} custom pattern active.` : `${count} custom patterns active.`;
}

export function clipboardCleaned(findingsCount: number): string {
  if (findingsCount === 0) return "Clipboard is already clean.";
  return `${leaks(findingsCount)} cleaned from your clipboard.`;
}

export function clipboardFailed(error: string): string {
  return clipboardAdvice(error);
}

export function fileCleaned(
  result: Pick<FileCleanResult, "findingsCount" | "formatPreserved" | "places" | "unreadPartsLeftOut">,
): string {
  const outcome = result.formatPreserved
    ? ". Wrote a cleaned copy in the original format:"
    : ". This format can't be rewritten in place, so the text was extracted to a plain .txt instead:";
  const where = placeSummary(result.places ?? []);
  return `${leaks(result.findingsCount)} cleaned${where ? `: ${where}` : ""}${leftOut(result.unreadPartsLeftOut ?? 0)}${outcome}`;
}

// Parts no reader understands are left out rather than passed on unread.
function leftOut(parts: number): string {
  if (parts === 0) return "";
  return parts === 1
    ? "; 1 part we couldn't read was left out"
    : `; ${parts.toLocaleString()} parts we couldn't read were left out`;
}

export function fileFailed(error: string): string {
  return fileAdvice(error);
}

export function updateChecking(host: string): string {
  return `Checking ${host} for a newer version…`;
}

export function updateChecked(result: Pick<UpdateCheckResult, "updateAvailable" | "currentVersion" | "latestVersion">): string {
  return result.updateAvailable
    ? `Version ${result.latestVersion} is available (you're on ${result.currentVersion}).`
    : `You're up to date (${result.currentVersion}).`;
}

export function updateFailed(error: string): string {
  return updateAdvice(error);
}

/**
 * The Download button needs somewhere to send the user, and only ever
 * offers an https address without a login in it: the manifest is data
 * from the network.
 */
export function downloadTarget(result: UpdateCheckResult | null): string | null {
  if (!result?.updateAvailable || !result.downloadUrl) return null;
  let url: URL;
  try {
    url = new URL(result.downloadUrl);
  } catch {
    return null;
  }
  if (url.protocol !== "https:" || url.username !== "" || url.password !== "") return null;
  return result.downloadUrl;
}

/** A release's date; the manifest may give a full timestamp. */
export function releaseDate(pubDate: string): string {
  return pubDate.slice(0, 10);
}

/** Said above the text columns while a text is too large to follow every keystroke. */
export function largeTextNote(characters: number): string {
  return (
    `This text is large (${characters.toLocaleString("en-US")} characters), so it is no longer scanned as you type. ` +
    "Scan it now, or clean the file it came from instead."
  );
}

/** The cleaned copy's extension, lower-case, without the dot; "" when it has none. */
function extensionOf(path: string): string {
  const name = path.slice(path.lastIndexOf("/") + 1);
  const dot = name.lastIndexOf(".");
  return dot > 0 ? name.slice(dot + 1).toLowerCase() : "";
}

/** Open File failed: what happened, and the way on (Show in Folder is offered beside it). */
export function openFailed(path: string, error: string): string {
  if (/no application is registered|no default application|not supported/i.test(error)) {
    const extension = extensionOf(path);
    return extension
      ? `No program opens .${extension} files here. Show in Folder instead?`
      : "No program opens this file here. Show in Folder instead?";
  }
  return `Couldn't open the cleaned copy (${error}). Show in Folder instead?`;
}

/** Show in Folder failed: the path stays on screen to be copied. */
export function revealFailed(error: string): string {
  return `Couldn't show the folder (${error}). The copy's path is shown above: select it to copy it and open it in your file manager.`;
}
