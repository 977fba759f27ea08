// What the file strip says while a file is being cleaned: pages or parts done
// of the total, and for a long clean an estimate of the time left. The
// backend reports plain counts; which unit they are in follows from the
// route the file's extension takes.
import type { CommandArgs, CommandName, CommandResult, FileCleanProgress } from "./bridge";
import { CLEANING_FILE } from "./messages";

export type ProgressUnit = "pages" | "parts";

/** The unit clean_file counts in for `path`, or null when it reports no total. */
export function progressUnit(path: string): ProgressUnit | null {
  const name = path.slice(path.lastIndexOf("/") + 1);
  const dot = name.lastIndexOf(".");
  if (dot <= 0) return null;
  const extension = name.slice(dot + 1).toLowerCase();
  if (extension === "pdf") return "pages";
  if (extension === "docx" || extension === "xlsx" || extension === "xlsm") return "parts";
  return null;
}

function remaining(ms: number): string {
  const seconds = Math.max(1, Math.ceil(ms / 1000));
  if (seconds < 60) return `about ${seconds} s left`;
  return `about ${Math.ceil(seconds / 60)} min left`;
}

/**
 * The status for `progress`, `elapsedMs` after the clean started. The
 * estimate assumes the rest goes as fast as what is done, and is only given
 * once the clean has run `estimateAfterMs`: short cleans end before it helps.
 */
export function progressText(
  progress: FileCleanProgress,
  unit: ProgressUnit | null,
  elapsedMs: number,
  estimateAfterMs: number,
): string {
  if (!progress.running || progress.total <= 0) return CLEANING_FILE;
  const done = Math.min(progress.done, progress.total);
  let text = `${CLEANING_FILE} ${done} of ${progress.total} ${unit ?? "steps"} done`;
  if (elapsedMs >= estimateAfterMs && done > 0 && done < progress.total) {
    text += ` — ${remaining((elapsedMs * (progress.total - done)) / done)}`;
  }
  return text;
}

export interface ProgressCalls {
  invoke<K extends CommandName>(name: K, args: CommandArgs<K>): Promise<CommandResult<K>>;
}

export interface WatchOptions {
  unit: ProgressUnit | null;
  intervalMs: number;
  estimateAfterMs: number;
  onText(text: string): void;
  now?: () => number;
}

/**
 * Polls file_clean_progress every `intervalMs` and hands each status to
 * `onText` until the returned function is called. A poll that fails is
 * skipped: progress is a courtesy, the clean's own answer is what counts.
 * Only one poll is out at a time, and none is reported after stopping.
 */
export function watchFileProgress(calls: ProgressCalls, options: WatchOptions): () => void {
  const now = options.now ?? (() => Date.now());
  const started = now();
  let stopped = false;
  let asking = false;
  const poll = async () => {
    if (asking) return;
    asking = true;
    try {
      const progress = await calls.invoke("file_clean_progress", {});
      if (!stopped) options.onText(progressText(progress, options.unit, now() - started, options.estimateAfterMs));
    } catch {
      // Skipped; the next poll tries again.
    } finally {
      asking = false;
    }
  };
  const timer = setInterval(() => void poll(), options.intervalMs);
  return () => {
    stopped = true;
    clearInterval(timer);
  };
}
