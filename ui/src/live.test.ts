import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { CommandArgs, SanitizeResult } from "./bridge";
import { LiveSanitizer } from "./live";

type Args = CommandArgs<"sanitize_text">;

const args = (text: string, sensitivity = 60): Args => ({ text, sensitivity, mode: "mask", customPatterns: [] });
const answer = (text: string): SanitizeResult => ({ sanitized: text.toUpperCase(), findings: [], leakScore: 100 });

// A sanitizer whose calls settle only when the test says so.
function harness() {
  const sent: Args[] = [];
  const pending: { resolve(result: SanitizeResult): void; reject(reason: string): void }[] = [];
  const results: SanitizeResult[] = [];
  const scanning: boolean[] = [];
  const live = new LiveSanitizer({
    delayMs: 200,
    sanitize: (a) => {
      sent.push(a);
      return new Promise((resolve, reject) => pending.push({ resolve, reject }));
    },
    onResult: (result) => results.push(result),
    onScanning: (value) => scanning.push(value),
  });
  return { live, sent, pending, results, scanning };
}

beforeEach(() => {
  vi.useFakeTimers();
});

afterEach(() => {
  vi.useRealTimers();
});

describe("LiveSanitizer", () => {
  it("sends nothing until 200 ms after a change, and scans from the change", () => {
    const h = harness();
    h.live.request(args("a"));
    expect(h.scanning).toEqual([true]);
    vi.advanceTimersByTime(199);
    expect(h.sent).toEqual([]);
    vi.advanceTimersByTime(1);
    expect(h.sent).toEqual([args("a")]);
  });

  it("sends one call with the last values after a burst of changes", () => {
    const h = harness();
    for (let value = 60; value <= 75; value++) {
      h.live.request(args("text", value));
      vi.advanceTimersByTime(50);
    }
    vi.advanceTimersByTime(200);
    expect(h.sent).toEqual([args("text", 75)]);
  });

  it("shows the result and stops scanning when the call settles", async () => {
    const h = harness();
    h.live.request(args("abc"));
    vi.advanceTimersByTime(200);
    h.pending[0].resolve(answer("abc"));
    await vi.runAllTimersAsync();
    expect(h.results).toEqual([answer("abc")]);
    expect(h.scanning).toEqual([true, false]);
  });

  it("keeps the previous result when a call fails, and still stops scanning", async () => {
    const h = harness();
    h.live.request(args("abc"));
    vi.advanceTimersByTime(200);
    h.pending[0].reject("invalid args");
    await vi.runAllTimersAsync();
    expect(h.results).toEqual([]);
    expect(h.scanning).toEqual([true, false]);
  });

  it("stays scanning while a newer change waits behind a call that settles", async () => {
    const h = harness();
    h.live.request(args("first"));
    vi.advanceTimersByTime(200);
    h.live.request(args("second"));
    h.pending[0].resolve(answer("first"));
    await vi.advanceTimersByTimeAsync(100);
    expect(h.scanning[h.scanning.length - 1]).toBe(true);

    vi.advanceTimersByTime(200);
    h.pending[1].resolve(answer("second"));
    await vi.runAllTimersAsync();
    expect(h.results).toEqual([answer("first"), answer("second")]);
    expect(h.scanning[h.scanning.length - 1]).toBe(false);
  });

  it("sends nothing after it is cancelled", () => {
    const h = harness();
    h.live.request(args("a"));
    h.live.cancel();
    vi.advanceTimersByTime(1000);
    expect(h.sent).toEqual([]);
  });
});

describe("LiveSanitizer for large texts", () => {
  beforeEach(() => {
    vi.useFakeTimers();
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  it("runNow sends at once; pause drops what waits and ends scanning", async () => {
    const h = harness();
    h.live.request(args("small"));
    h.live.pause();
    expect(h.scanning[h.scanning.length - 1]).toBe(false);
    vi.advanceTimersByTime(1000);
    expect(h.sent).toEqual([]);

    h.live.runNow(args("large"));
    await vi.advanceTimersByTimeAsync(0);
    expect(h.sent).toEqual([args("large")]);
    h.pending[0].resolve(answer("large"));
    await vi.runAllTimersAsync();
    expect(h.results).toEqual([answer("large")]);
    expect(h.scanning[h.scanning.length - 1]).toBe(false);
  });
});
