// Live sanitizing: every edit restarts one timer, and only when it fires is
// the text sent, so typing costs one call after the last keystroke.
import type { CommandArgs, SanitizeResult } from "./bridge";

export interface LiveSanitizerOptions {
  delayMs: number;
  sanitize(args: CommandArgs<"sanitize_text">): Promise<SanitizeResult>;
  onResult(result: SanitizeResult): void;
  onScanning(scanning: boolean): void;
}

export class LiveSanitizer {
  private timer: ReturnType<typeof setTimeout> | null = null;
  // Only the newest request may end the scanning state; an older call that
  // settles while a newer one waits leaves it on.
  private latest = 0;

  constructor(private readonly options: LiveSanitizerOptions) {}

  request(args: CommandArgs<"sanitize_text">): void {
    this.schedule(args, this.options.delayMs);
  }

  /** Sends at once, for a text too large to follow every keystroke. */
  runNow(args: CommandArgs<"sanitize_text">): void {
    this.schedule(args, 0);
  }

  /** Stops following edits: a pending timer is dropped, and scanning ends with no call owed. */
  pause(): void {
    this.cancel();
    ++this.latest;
    this.options.onScanning(false);
  }

  private schedule(args: CommandArgs<"sanitize_text">, delayMs: number): void {
    this.cancel();
    const generation = ++this.latest;
    this.options.onScanning(true);
    this.timer = setTimeout(() => {
      this.timer = null;
      this.run(generation, args);
    }, delayMs);
  }

  cancel(): void {
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = null;
  }

  private async run(generation: number, args: CommandArgs<"sanitize_text">): Promise<void> {
    try {
      // Calls are answered in the order they are sent, so each answer is
      // newer than the one shown; while a newer one is owed, the view shows
      // it as out of date.
      this.options.onResult(await this.options.sanitize(args));
    } catch {
      // The previous result stays; a failed live scan shows nothing.
    } finally {
      if (generation === this.latest) this.options.onScanning(false);
    }
  }
}
