import type { UpdateCheckResult } from "./bridge";
import { Disclosure } from "./Disclosure";
import { downloadTarget, releaseDate } from "./messages";

interface ClipboardStripProps {
  shortcut: string;
  status: string;
  onClean(): void;
}

export function ClipboardStrip({ shortcut, status, onClean }: ClipboardStripProps) {
  return (
    <div class="strip strip-raised clipboard-strip">
      <button type="button" class="button primary-button" onClick={onClean}>
        Clean Clipboard Now
      </button>
      <div class="strip-text">
        <span class="strip-note">
          cleans your system clipboard, even with this window closed. On this computer that's also{" "}
          <span class="shortcut">{shortcut}</span> from anywhere — it only touches the clipboard when you press it,
          never in the background.
        </span>
        {status && <span class="strip-status tone-red clipboard-status">{status}</span>}
      </div>
    </div>
  );
}

interface FileStripProps {
  status: string;
  outputPath: string | null;
  onPick(): void;
  onOpen(path: string): void;
}

export function FileStrip({ status, outputPath, onPick, onOpen }: FileStripProps) {
  return (
    <div class="strip strip-bordered file-strip">
      <div class="strip-main">
        <button type="button" class="button" onClick={onPick}>
          Clean a File…
        </button>
        {status ? (
          <span class="strip-status file-status">{status}</span>
        ) : (
          <span class="strip-note">
            Pick a text, code, DOCX, XLSX, or PDF file — a cleaned *.clean copy is written next to it in the same
            format (PDF matches are covered with a redaction box and stripped from the underlying text). Legacy
            XLS/ODS, encrypted PDFs and PDFs that can't be rewritten come back as plain .txt; a scanned or
            image-only PDF has no text to redact, so its copy is unchanged. The original is never touched.
          </span>
        )}
      </div>
      {outputPath && (
        <div class="output-file">
          <span class="output-path">{outputPath}</span>
          <button type="button" class="small-button" onClick={() => onOpen(outputPath)}>
            Open File
          </button>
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
