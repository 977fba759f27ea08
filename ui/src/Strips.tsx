import type { UpdateCheckResult } from "./bridge";
import { Disclosure } from "./Disclosure";
import { downloadTarget, releaseDate } from "./messages";
import { SHORTCUT_CHOICES, SHORTCUT_OFF, type ShortcutLine } from "./shortcut";

interface ClipboardStripProps {
  /** What to say about the global shortcut. */
  shortcut: ShortcutLine;
  /** The user's stored choice: a key, "off", or null before the first choice. */
  choice: string | null;
  /** Set while the user is asked to choose a shortcut before any is bound. */
  ask: string | null;
  status: string;
  /** Whether the status reports a failure (red) or an outcome (the success colour). */
  failed: boolean;
  onClean(): void;
  onChoose(choice: string): void;
}

export function ClipboardStrip({ shortcut, choice, ask, status, failed, onClean, onChoose }: ClipboardStripProps) {
  return (
    <div class="strip strip-raised clipboard-strip">
      <div class="strip-main">
        <button type="button" class="button primary-button" onClick={onClean}>
          Clean Clipboard Now
        </button>
        <div class="strip-text">
          <span class="strip-note">
            {shortcut.shortcut !== null ? (
              <>
                cleans your system clipboard, even with this window closed. On this computer that's also{" "}
                <span class="shortcut">{shortcut.shortcut}</span> from anywhere — it only touches the clipboard when you
                press it, never in the background.
              </>
            ) : (
              <>cleans your system clipboard — it only touches the clipboard when you press it, never in the background.</>
            )}
          </span>
          {shortcut.note && (
            <span class={shortcut.problem ? "strip-note tone-red shortcut-note" : "strip-note shortcut-note"}>
              {shortcut.note}
            </span>
          )}
          <span class={`strip-status clipboard-status ${failed ? "tone-red" : "tone-success"}`} role="status">
            {status}
          </span>
        </div>
        <label class="shortcut-choice">
          <span class="setting-label">Shortcut</span>
          <select
            class="shortcut-select"
            value={choice ?? ""}
            onChange={(event) => onChoose(event.currentTarget.value)}
          >
            {choice === null && <option value="">choose…</option>}
            {SHORTCUT_CHOICES.map((key) => (
              <option key={key} value={key}>
                {key}
              </option>
            ))}
            {choice !== null && choice !== SHORTCUT_OFF && !SHORTCUT_CHOICES.includes(choice) && (
              <option value={choice}>{choice}</option>
            )}
            <option value={SHORTCUT_OFF}>Off</option>
          </select>
        </label>
      </div>
      {ask !== null && (
        <div class="shortcut-ask" role="group" aria-label="Choose a shortcut">
          <span class="shortcut-ask-text">Choose a global shortcut for cleaning the clipboard. {ask}</span>
          <div class="shortcut-ask-buttons">
            {SHORTCUT_CHOICES.map((key) => (
              <button type="button" key={key} class="small-button" data-shortcut={key} onClick={() => onChoose(key)}>
                {key}
              </button>
            ))}
            <button type="button" class="small-button" data-shortcut={SHORTCUT_OFF} onClick={() => onChoose(SHORTCUT_OFF)}>
              No shortcut
            </button>
          </div>
        </div>
      )}
    </div>
  );
}

interface FileStripProps {
  status: string;
  outputPath: string | null;
  /** A clean is under way: picking waits, and it can be cancelled. */
  running: boolean;
  /** Pages or parts done of the total while a clean with a known total runs. */
  bar?: { done: number; total: number } | null;
  onPick(): void;
  onCancel(): void;
  onOpen(path: string): void;
  onReveal(path: string): void;
  /** Why Open File or Show in Folder did nothing, and whether Show in Folder is the way on. */
  openProblem: { text: string; offerReveal: boolean } | null;
}

export function FileStrip({ status, outputPath, running, bar, onPick, onCancel, onOpen, onReveal, openProblem }: FileStripProps) {
  return (
    <div class="strip strip-bordered file-strip">
      <div class="strip-main">
        <button type="button" class="button" disabled={running} onClick={onPick}>
          Clean a File…
        </button>
        {running && (
          <button type="button" class="small-button cancel-clean" onClick={onCancel}>
            Cancel
          </button>
        )}
        {status ? (
          <span class="strip-status file-status" role="status">
            {status}
          </span>
        ) : (
          <span class="strip-note">
            Pick a text, code, DOCX, XLSX, or PDF file — a cleaned *.clean copy is written next to it in the same
            format (PDF matches are covered with a redaction box and stripped from the underlying text). Legacy
            XLS/ODS, encrypted PDFs and PDFs that can't be rewritten come back as plain .txt; a scanned or
            image-only PDF has no text to redact, so its copy is unchanged. The original is never touched.
          </span>
        )}
      </div>
      {running && bar && <progress class="file-progress" max={bar.total} value={bar.done} aria-label="Cleaning progress" />}
      {outputPath && (
        <div class="output-file">
          <span class="output-path">{outputPath}</span>
          <button type="button" class="small-button" onClick={() => onOpen(outputPath)}>
            Open File
          </button>
          <button type="button" class="small-button" onClick={() => onReveal(outputPath)}>
            Show in Folder
          </button>
        </div>
      )}
      {outputPath && openProblem && (
        <div class="open-problem" role="alert">
          <span>{openProblem.text}</span>
          {openProblem.offerReveal && (
            <button type="button" class="small-button" onClick={() => onReveal(outputPath)}>
              Show in Folder
            </button>
          )}
        </div>
      )}
    </div>
  );
}

interface UpdateStripProps {
  status: string;
  running: boolean;
  result: UpdateCheckResult | null;
  onCheck(): void;
  onDownload(url: string): void;
}

export function UpdateStrip({ status, running, result, onCheck, onDownload }: UpdateStripProps) {
  const download = downloadTarget(result);
  const history = result?.history ?? [];
  return (
    <div class="strip strip-bordered update-strip">
      <div class="strip-main">
        <button type="button" class="button" disabled={running} onClick={onCheck}>
          Check for Updates
        </button>
        <span class="strip-status dim update-status">{status}</span>
        {download && result && (
          <button type="button" class="button danger-button download-button" onClick={() => onDownload(download)}>
            Download {result.latestVersion}
          </button>
        )}
      </div>
      {history.length > 0 && (
        <Disclosure title="What’s new" open={false} class="whats-new">
          {history.map((entry, index) => (
            <div key={`${entry.version}-${index}`} class="release">
              <div class="release-head">
                <span class="release-version">{entry.version}</span>{" "}
                <span class="release-date">· {releaseDate(entry.pubDate)}</span>
              </div>
              <ul class="release-changes">
                {entry.changes.map((change, at) => (
                  <li key={at}>{change}</li>
                ))}
              </ul>
            </div>
          ))}
        </Disclosure>
      )}
    </div>
  );
}
