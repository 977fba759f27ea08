import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { FileCleanProgress } from "./bridge";
import { progressUnit, progressView, TimeLeft, watchFileProgress, type ProgressCalls } from "./fileProgress";

describe("progressUnit", () => {
  it.each([
    ["/home/u/report.pdf", "pages"],
    ["/home/u/REPORT.PDF", "pages"],
    ["/home/u/memo.docx", "parts"],
    ["/home/u/book.xlsx", "parts"],
    ["/home/u/macro.XLSM", "parts"],
    ["/home/u/notes.txt", null],
    ["/home/u/sheet.ods", null],
    ["/home/u/.pdf", null],
    ["/home/u.pdf/Makefile", null],
  ])("%s counts in %s", (path, unit) => {
    expect(progressUnit(path)).toBe(unit);
  });
});

describe("progressView", () => {
  const at = (done: number, total: number, running = true): FileCleanProgress => ({ running, done, total });

  it.each([
    ["no total yet", at(0, 0), "pages", null, { text: "Cleaning report.pdf…", done: 0, total: 0 }],
    ["not running (yet, or any more)", at(3, 10, false), "pages", null, { text: "Cleaning report.pdf…", done: 0, total: 0 }],
    ["under way", at(2, 10), "pages", null, { text: "Cleaning report.pdf… 2 of 10 pages done", done: 2, total: 10 }],
    ["with the time left", at(25, 100), "pages", "about 15 s left", { text: "Cleaning report.pdf… 25 of 100 pages done — about 15 s left", done: 25, total: 100 }],
    ["a count past the total is capped", at(12, 10), "parts", null, { text: "Cleaning report.pdf… 10 of 10 parts done", done: 10, total: 10 }],
    ["an unknown unit", at(1, 4), null, null, { text: "Cleaning report.pdf… 1 of 4 steps done", done: 1, total: 4 }],
  ] as const)("%s", (_name, progress, unit, left, view) => {
    expect(progressView(progress, unit, "report.pdf", left)).toEqual(view);
  });

  it("writes large counts with the locale's grouping", () => {
    const view = progressView(at(12000, 100000), "pages", "big.pdf", null);
    expect(view.text).toBe(`Cleaning big.pdf… ${(12000).toLocaleString()} of ${(100000).toLocaleString()} pages done`);
  });
});

describe("TimeLeft", () => {
  it("says nothing before the clean has run long enough", () => {
    // A steady page every 100 ms: the estimates agree from the third one on.
    const left = new TimeLeft(5000);
    for (let second = 1; second <= 4; second += 1) expect(left.update(second * 1000, second * 10, 100)).toBeNull();
    expect(left.update(5000, 50, 100)).toBe("about 5 s left");
  });

  it("follows the recent speed, not the slow start, and rounds to five seconds", () => {
    // A first page of 20 s, then a page a second: 45 pages left take 45 s.
    const left = new TimeLeft(0);
    left.update(20_000, 1, 100);
    let said: string | null = null;
    for (let second = 1; second <= 54; second += 1) said = left.update(20_000 + second * 1000, 1 + second, 100);
    expect(said).toBe("about 45 s left");
  });

  it("waits while the speed jumps", () => {
    const left = new TimeLeft(0);
    left.update(1000, 1, 100);
    left.update(2000, 2, 100);
    left.update(3000, 3, 100);
    expect(left.update(4000, 40, 100)).toBeNull();
  });

  it("has nothing to say at the end or without progress", () => {
    const left = new TimeLeft(0);
    expect(left.update(1000, 0, 10)).toBeNull();
    expect(left.update(2000, 10, 10)).toBeNull();
  });
});

describe("watchFileProgress", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  function progressCalls(answers: (FileCleanProgress | string)[]) {
    const asked: string[] = [];
    const calls: ProgressCalls = {
      invoke: (async (name: string) => {
        asked.push(name);
        const answer = answers.shift();
        if (answer === undefined || typeof answer === "string") throw answer ?? "no answer";
        return answer;
      }) as ProgressCalls["invoke"],
    };
    return { calls, asked };
  }

  it("polls at once and then on its interval, skips a failed poll, and reports nothing once stopped", async () => {
    const { calls, asked } = progressCalls([
      { running: true, done: 1, total: 4 },
      "Command file_clean_progress not found",
      { running: true, done: 3, total: 4 },
      { running: true, done: 4, total: 4 },
    ]);
    const texts: string[] = [];
    let clock = 0;
    const stop = watchFileProgress(calls, {
      unit: "pages",
      name: "report.pdf",
      intervalMs: 250,
      estimateAfterMs: 10_000,
      onProgress: (view) => texts.push(view.text),
      now: () => clock,
    });
    await vi.advanceTimersByTimeAsync(0);
    for (let poll = 0; poll < 2; poll += 1) {
      clock += 250;
      await vi.advanceTimersByTimeAsync(250);
    }
    expect(texts).toEqual(["Cleaning report.pdf… 1 of 4 pages done", "Cleaning report.pdf… 3 of 4 pages done"]);
    stop();
    await vi.advanceTimersByTimeAsync(1000);
    expect(asked).toEqual(["file_clean_progress", "file_clean_progress", "file_clean_progress"]);
    expect(texts).toHaveLength(2);
  });

  it("drops an answer that arrives after it was stopped, and keeps one poll out at a time", async () => {
    let answer: (value: FileCleanProgress) => void = () => undefined;
    const invoke = vi.fn(() => new Promise<FileCleanProgress>((resolve) => (answer = resolve)));
    const onProgress = vi.fn();
    const stop = watchFileProgress({ invoke } as unknown as ProgressCalls, {
      unit: "pages",
      name: "report.pdf",
      intervalMs: 100,
      estimateAfterMs: 0,
      onProgress,
    });
    await vi.advanceTimersByTimeAsync(350);
    expect(invoke).toHaveBeenCalledTimes(1);
    stop();
    answer({ running: true, done: 1, total: 2 });
    await vi.advanceTimersByTimeAsync(0);
    expect(onProgress).not.toHaveBeenCalled();
  });
});
