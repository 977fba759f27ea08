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
    this.cancel();
    const generation = ++this.latest;
    this.options.onScanning(true);
    this.timer = setTimeout(() => {
      this.timer = null;
      this.run(generation, args);
    }, this.options.delayMs);
  }

  cancel(): void {
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = null;
  }

  private async run(generation: number, args: CommandArgs<"sanitize_text">): Promise<void> {
    try {
      // Calls are answered in the order they are sent, so each answer is
      // newer than the one shown.
      this.options.onResult(await this.options.sanitize(args));
    } catch {
      // The previous result stays; a failed live scan shows nothing.
    } finally {
      if (generation === this.latest) this.options.onScanning(false);
    }
  }
}
