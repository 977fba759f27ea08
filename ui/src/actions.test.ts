import { describe, expect, it, vi } from "vitest";
import {
  FILE_DIALOG,
  cancelFileClean,
  checkForUpdate,
  cleanClipboard,
  cleanFile,
  rememberArgs,
  sanitizeArgs,
  type Calls,
} from "./actions";

const patterns = [
  { id: "a1", label: "Ticket", pattern: "PROJ-\\d{4}", flags: "i" },
  { id: "b2", label: "Badge", pattern: "B\\d{6}" },
];
const settings = { sensitivity: 72, mode: "tokenize" as const, customPatterns: patterns };

// A bridge that records each call and answers from `answers` by name; a
// string answer stands for the native side's error.
function fakeCalls(answers: Record<string, unknown>, dialog: unknown = "/home/u/notes.txt") {
  const made: [string, unknown][] = [];
  const calls: Calls = {
    invoke: (async (name: string, args: unknown) => {
      made.push([name, args]);
      const answer = answers[name];
      if (typeof answer === "string") throw answer;
      return answer;
    }) as Calls["invoke"],
    openFileDialog: async (options) => {
      made.push(["dialog", options]);
      if (dialog instanceof Error) throw dialog;
      return dialog;
    },
  };
  return { calls, made };
}

describe("what each call carries", () => {
  it("sanitize_text gets the text and the whole stored pattern list", () => {
    expect(sanitizeArgs("", settings)).toEqual({ text: "", sensitivity: 72, mode: "tokenize", customPatterns: patterns });
  });

  it("remember_settings gets the two settings and nothing else", () => {
    expect(rememberArgs(settings)).toEqual({ sensitivity: 72, mode: "tokenize" });
  });

  it("sends the sensitivity as the integer the backend reads", () => {
    expect(sanitizeArgs("x", { ...settings, sensitivity: 33.6 }).sensitivity).toBe(34);
    expect(rememberArgs({ sensitivity: 0.2, mode: "mask" }).sensitivity).toBe(0);
  });
});

describe("cleanClipboard", () => {
  it.each([
    ["a clean clipboard", { findingsCount: 0, leakScore: 100, changed: false }, "Clipboard is already clean."],
    ["one leak", { findingsCount: 1, leakScore: 88, changed: true }, "1 leak cleaned from your clipboard."],
    ["several leaks", { findingsCount: 4, leakScore: 20, changed: true }, "4 leaks cleaned from your clipboard."],
    [
      "a clipboard without text",
      "clipboard error: the clipboard is empty or holds no text",
      "The clipboard holds no text (a picture or a file?), so there was nothing to clean. Copy the text itself and try again. (clipboard error: the clipboard is empty or holds no text)",
    ],
  ])("%s", async (_name, answer, status) => {
    const { calls, made } = fakeCalls({ clean_clipboard: answer });
    expect(await cleanClipboard(calls, settings)).toEqual({ status, failed: typeof answer === "string" });
    expect(made).toEqual([["clean_clipboard", { sensitivity: 72, mode: "tokenize", customPatterns: patterns }]]);
  });
});

describe("cleanFile", () => {
  it("offers one filter of the kinds it can clean, in order, and one of all files", () => {
    expect(FILE_DIALOG.filters).toEqual([
      {
        name: "Text, PDF, DOCX, and Spreadsheets",
        extensions: "txt md json yaml yml csv tsv log xml html htm ini conf env toml js ts tsx jsx py rs go java c cpp h rb php sql pdf docx xlsx xls xlsm ods".split(" "),
      },
      { name: "All Files", extensions: ["*"] },
    ]);
  });

  it.each([
    ["a cancelled dialog", null],
    ["a list of files", ["/home/u/a.txt", "/home/u/b.txt"]],
    ["a dialog that failed", new Error("no display")],
  ])("does nothing after %s", async (_name, dialog) => {
    const started = vi.fn();
    const { calls, made } = fakeCalls({}, dialog);
    expect(await cleanFile(calls, settings, started)).toBeNull();
    expect(started).not.toHaveBeenCalled();
    expect(made.map(([name]) => name)).toEqual(["dialog"]);
  });

  it.each([
    [
      "a format kept",
      { outputPath: "/home/u/report.clean.docx", findingsCount: 1, leakScore: 88, formatPreserved: true },
      { status: "1 leak cleaned. Wrote a cleaned copy in the original format:", outputPath: "/home/u/report.clean.docx" },
    ],
    [
      "text extracted",
      { outputPath: "/home/u/sheet.clean.txt", findingsCount: 2, leakScore: 76, formatPreserved: false },
      {
        status:
          "2 leaks cleaned. This format can't be rewritten in place, so the text was extracted to a plain .txt instead:",
        outputPath: "/home/u/sheet.clean.txt",
      },
    ],
    [
      "a failure",
      "file error: couldn't read this file as text (x)",
      {
        status:
          "This file isn't text that quillet can read — it may be a picture, an archive or another program's format. Clean a text, code, DOCX, XLSX or PDF file, or copy the text out of it and paste it into Sanitize. (file error: couldn't read this file as text (x))",
        outputPath: null,
      },
    ],
    [
      "a cancelled clean",
      "file error: cancelled; nothing was written",
      { status: "Cancelled. Nothing was written: no cleaned copy was made.", outputPath: null },
    ],
  ])("cleans the chosen file: %s", async (_name, answer, outcome) => {
    const order: string[] = [];
    const { calls, made } = fakeCalls({ clean_file: answer });
    const wrapped: Calls = {
      invoke: ((name: never, args: never) => {
        order.push(name);
        return calls.invoke(name, args);
      }) as Calls["invoke"],
      openFileDialog: calls.openFileDialog,
    };
    expect(await cleanFile(wrapped, settings, (path) => order.push(`started ${path}`))).toEqual(outcome);
    // The status turns to "Cleaning file…" before the command runs.
    expect(order).toEqual(["started /home/u/notes.txt", "clean_file"]);
    expect(made).toEqual([
      ["dialog", FILE_DIALOG],
      ["clean_file", { path: "/home/u/notes.txt", sensitivity: 72, mode: "tokenize", customPatterns: patterns }],
    ]);
  });
});

describe("cancelFileClean", () => {
  it.each([
    ["accepted", null],
    ["refused", "Command cancel_file_clean not found"],
  ])("asks the backend to stop, and settles quietly when %s", async (_name, answer) => {
    const { calls, made } = fakeCalls({ cancel_file_clean: answer });
    await expect(cancelFileClean(calls)).resolves.toBeUndefined();
    expect(made).toEqual([["cancel_file_clean", {}]]);
  });
});

describe("checkForUpdate", () => {
  const found = {
    updateAvailable: true,
    currentVersion: "0.1.1",
    latestVersion: "0.2.0",
    downloadUrl: "https://updates.example/q.tar.gz",
    notes: null,
    history: [],
  };

  it.each([
    ["a newer version", found, { status: "Version 0.2.0 is available (you're on 0.1.1).", result: found }],
    [
      "an unreachable site",
      "couldn't reach updates.quillet.example: Could not resolve host",
      {
        status:
          "The update server couldn't be found: this computer seems to be offline or can't look up names. Check the network connection and try again later. (couldn't reach updates.quillet.example: Could not resolve host)",
        result: null,
      },
    ],
  ])("%s", async (_name, answer, outcome) => {
    const { calls, made } = fakeCalls({ check_for_update: answer });
    expect(await checkForUpdate(calls)).toEqual(outcome);
    expect(made).toEqual([["check_for_update", {}]]);
  });
});
