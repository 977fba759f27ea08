// What the file strip says while a file is being cleaned: the file's name,
// pages or parts done of the total (also as a bar), and for a long clean
// an estimate of the time left once it has settled. The backend reports
// plain counts; which unit they are in follows from the route the file's
// extension takes.
import type { CommandArgs, CommandName, CommandResult, FileCleanProgress } from "./bridge";
import { CLEANING_FILE } from "./messages";

export type ProgressUnit = "pages" | "parts";

function extensionOf(name: string): string {
  const dot = name.lastIndexOf(".");
  return dot <= 0 ? "" : name.slice(dot + 1).toLowerCase();
}

export function fileName(path: string): string {
  return path.slice(path.lastIndexOf("/") + 1);
}

/** The unit clean_file counts in for `path`, or null when it reports no total. */
export function progressUnit(path: string): ProgressUnit | null {
  const extension = extensionOf(fileName(path));
  if (extension === "pdf") return "pages";
  if (extension === "docx" || extension === "xlsx" || extension === "xlsm") return "parts";
  return null;
}

/** A count as the user's locale writes it (100,000 or 100.000). */
export function formatCount(count: number): string {
  return count.toLocaleString();
}

/** What the strip shows: the words, and the bar's counts when there is a total. */
export interface ProgressView {
  text: string;
  done: number;
  total: number;
}

function remaining(ms: number): string {
  const seconds = Math.max(1, Math.ceil(ms / 1000));
  if (seconds < 60) return `about ${Math.ceil(seconds / 5) * 5} s left`;
  return `about ${Math.ceil(seconds / 60)} min left`;
}

interface Sample {
  at: number;
  done: number;
}

/**
 * The time left, from the speed of the recent past (the last half of the
 * run, at least five seconds of it) rather than since the start, so a slow
 * first page doesn't skew the rest. Nothing is said until the clean has run
 * `after` ms and the last three estimates of when it will end agree within
 * a quarter of the time left.
 */
export class TimeLeft {
  private samples: Sample[] = [];
  private ends: number[] = [];

  constructor(private readonly after: number) {}

  update(at: number, done: number, total: number): string | null {
    this.samples.push({ at, done });
    if (done <= 0 || done >= total) return null;
    const since = at - Math.max(5000, at / 2);
    const from = this.samples.find((sample) => sample.at >= since) ?? this.samples[0];
    const rate = (done - from.done) / (at - from.at);
    if (!(rate > 0)) return null;
    const estimate = (total - done) / rate;
    this.ends = [...this.ends.slice(-2), at + estimate];
    if (at < this.after || this.ends.length < 3) return null;
    const spread = Math.max(...this.ends) - Math.min(...this.ends);
    return spread <= estimate / 4 ? remaining(estimate) : null;
  }
}

/** The status for `progress` of the file `name`, with the time left when there is one. */
export function progressView(
  progress: FileCleanProgress,
  unit: ProgressUnit | null,
  name: string,
  timeLeft: string | null,
): ProgressView {
  const cleaning = name ? `Cleaning ${name}…` : CLEANING_FILE;
  if (!progress.running || progress.total <= 0) return { text: cleaning, done: 0, total: 0 };
  const done = Math.min(progress.done, progress.total);
  let text = `${cleaning} ${formatCount(done)} of ${formatCount(progress.total)} ${unit ?? "steps"} done`;
  if (timeLeft !== null) text += ` — ${timeLeft}`;
  return { text, done, total: progress.total };
}

export interface ProgressCalls {
  invoke<K extends CommandName>(name: K, args: CommandArgs<K>): Promise<CommandResult<K>>;
}

export interface WatchOptions {
  unit: ProgressUnit | null;
  /** The file's name, as the strip shows it. */
  name: string;
  intervalMs: number;
  estimateAfterMs: number;
  onProgress(view: ProgressView): void;
  now?: () => number;
}

/**
 * Polls file_clean_progress at once and then every `intervalMs`, handing
 * each status to `onProgress` until the returned function is called. A poll
 * that fails is skipped: progress is a courtesy, the clean's own answer is
 * what counts. Only one poll is out at a time, and none is reported after
 * stopping.
 */
export function watchFileProgress(calls: ProgressCalls, options: WatchOptions): () => void {
  const now = options.now ?? (() => Date.now());
  const started = now();
  const timeLeft = new TimeLeft(options.estimateAfterMs);
  let stopped = false;
  let asking = false;
  const poll = async () => {
    if (asking) return;
    asking = true;
    try {
      const progress = await calls.invoke("file_clean_progress", {});
      if (stopped) return;
      const left = progress.running ? timeLeft.update(now() - started, progress.done, progress.total) : null;
      options.onProgress(progressView(progress, options.unit, options.name, left));
    } catch {
      // Skipped; the next poll tries again.
    } finally {
      asking = false;
    }
  };
  void poll();
  const timer = setInterval(() => void poll(), options.intervalMs);
  return () => {
    stopped = true;
    clearInterval(timer);
  };
}
