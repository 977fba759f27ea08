import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { FileCleanProgress } from "./bridge";
import { progressText, progressUnit, watchFileProgress, type ProgressCalls } from "./fileProgress";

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

describe("progressText", () => {
  const at = (done: number, total: number, running = true): FileCleanProgress => ({ running, done, total });

  it.each([
    ["no total yet", at(0, 0), "pages", 5000, "Cleaning file…"],
    ["not running (yet, or any more)", at(3, 10, false), "pages", 5000, "Cleaning file…"],
    ["early in a short clean", at(2, 10), "pages", 500, "Cleaning file… 2 of 10 pages done"],
    ["nothing done yet: no estimate", at(0, 10), "parts", 5000, "Cleaning file… 0 of 10 parts done"],
    ["a long clean, seconds left", at(25, 100), "pages", 4000, "Cleaning file… 25 of 100 pages done — about 12 s left"],
    ["a long clean, minutes left", at(1, 100), "pages", 3000, "Cleaning file… 1 of 100 pages done — about 5 min left"],
    ["all done: nothing to estimate", at(100, 100), "pages", 9000, "Cleaning file… 100 of 100 pages done"],
    ["a count past the total is capped", at(12, 10), "parts", 100, "Cleaning file… 10 of 10 parts done"],
    ["an unknown unit", at(1, 4), null, 100, "Cleaning file… 1 of 4 steps done"],
  ] as const)("%s", (_name, progress, unit, elapsed, text) => {
    expect(progressText(progress, unit, elapsed, 2000)).toBe(text);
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

  it("polls on its interval, skips a failed poll, and reports nothing once stopped", async () => {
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
      intervalMs: 250,
      estimateAfterMs: 10_000,
      onText: (text) => texts.push(text),
      now: () => clock,
    });
    for (let poll = 0; poll < 3; poll += 1) {
      clock += 250;
      await vi.advanceTimersByTimeAsync(250);
    }
    expect(texts).toEqual(["Cleaning file… 1 of 4 pages done", "Cleaning file… 3 of 4 pages done"]);
    stop();
    await vi.advanceTimersByTimeAsync(1000);
    expect(asked).toEqual(["file_clean_progress", "file_clean_progress", "file_clean_progress"]);
    expect(texts).toHaveLength(2);
  });

  it("drops an answer that arrives after it was stopped, and keeps one poll out at a time", async () => {
    let answer: (value: FileCleanProgress) => void = () => undefined;
    const invoke = vi.fn(() => new Promise<FileCleanProgress>((resolve) => (answer = resolve)));
    const onText = vi.fn();
    const stop = watchFileProgress({ invoke } as unknown as ProgressCalls, {
      unit: "pages",
      intervalMs: 100,
      estimateAfterMs: 0,
      onText,
    });
    await vi.advanceTimersByTimeAsync(350);
    expect(invoke).toHaveBeenCalledTimes(1);
    stop();
    answer({ running: true, done: 1, total: 2 });
    await vi.advanceTimersByTimeAsync(0);
    expect(onText).not.toHaveBeenCalled();
  });
});
