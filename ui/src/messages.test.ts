import { describe, expect, it } from "vitest";
import type { UpdateCheckResult } from "./bridge";
import {
  clipboardCleaned,
  customPatternLine,
  downloadTarget,
  largeTextNote,
  fileCleaned,
  openFailed,
  revealFailed,
  releaseDate,
  updateChecked,
  updateChecking,
} from "./messages";

describe("pluralised statuses", () => {
  it.each([
    [0, "No custom patterns yet."],
    [1, "1 custom pattern active."],
    [2, "2 custom patterns active."],
    [11, "11 custom patterns active."],
  ])("custom-pattern line for %i", (count, expected) => {
    expect(customPatternLine(count)).toBe(expected);
  });

  it.each([
    [0, "Clipboard is already clean."],
    [1, "1 leak cleaned from your clipboard."],
    [2, "2 leaks cleaned from your clipboard."],
    [21, "21 leaks cleaned from your clipboard."],
  ])("clipboard status for %i findings", (count, expected) => {
    expect(clipboardCleaned(count)).toBe(expected);
  });

  it.each([
    [1, true, "1 leak cleaned. Wrote a cleaned copy in the original format:"],
    [0, true, "0 leaks cleaned. Wrote a cleaned copy in the original format:"],
    [3, true, "3 leaks cleaned. Wrote a cleaned copy in the original format:"],
    [
      1,
      false,
      "1 leak cleaned. This format can't be rewritten in place, so the text was extracted to a plain .txt instead:",
    ],
    [
      5,
      false,
      "5 leaks cleaned. This format can't be rewritten in place, so the text was extracted to a plain .txt instead:",
    ],
  ])("file status for %i findings, format kept: %s", (findingsCount, formatPreserved, expected) => {
    expect(fileCleaned({ findingsCount, formatPreserved })).toBe(expected);
  });

  it("says how many unreadable parts were left out, and counts with the locale's grouping", () => {
    expect(fileCleaned({ findingsCount: 2, formatPreserved: true, unreadPartsLeftOut: 1 })).toBe(
      "2 leaks cleaned; 1 part we couldn't read was left out. Wrote a cleaned copy in the original format:",
    );
    expect(fileCleaned({ findingsCount: 100000, formatPreserved: true, unreadPartsLeftOut: 3 })).toBe(
      `${(100000).toLocaleString()} leaks cleaned; 3 parts we couldn't read were left out. Wrote a cleaned copy in the original format:`,
    );
  });
});

describe("update strip", () => {
  const result = (changes: Partial<UpdateCheckResult>): UpdateCheckResult => ({
    updateAvailable: false,
    currentVersion: "0.1.1",
    latestVersion: "0.1.1",
    downloadUrl: "https://updates.example/quillet-linux.tar.gz",
    notes: null,
    history: [],
    ...changes,
  });

  it("names the host it checks", () => {
    expect(updateChecking("updates.example:8443")).toBe("Checking updates.example:8443 for a newer version…");
  });

  it.each([
    [result({}), "You're up to date (0.1.1)."],
    [result({ updateAvailable: true, latestVersion: "0.2.0-beta.1" }), "Version 0.2.0-beta.1 is available (you're on 0.1.1)."],
  ])("status of a finished check %#", (checked, expected) => {
    expect(updateChecked(checked)).toBe(expected);
  });

  it.each([
    ["an available update with a download", result({ updateAvailable: true }), "https://updates.example/quillet-linux.tar.gz"],
    ["an available update without a download", result({ updateAvailable: true, downloadUrl: null }), null],
    ["an available update with an empty download", result({ updateAvailable: true, downloadUrl: "" }), null],
    ["no update, even with a download", result({}), null],
    ["no result", null, null],
    ["a plain-http download", result({ updateAvailable: true, downloadUrl: "http://updates.example/q.tar.gz" }), null],
    ["a download elsewhere than the web", result({ updateAvailable: true, downloadUrl: "file:///etc/passwd" }), null],
    ["a download with a login in it", result({ updateAvailable: true, downloadUrl: "https://u:p@updates.example/q" }), null],
    ["an https download in capitals", result({ updateAvailable: true, downloadUrl: "HTTPS://updates.example/q" }), "HTTPS://updates.example/q"],
  ])("the Download button for %s", (_name, checked, expected) => {
    expect(downloadTarget(checked)).toBe(expected);
  });

  it.each([
    ["2024-05-01T12:30:00Z", "2024-05-01"],
    ["2024-05-01", "2024-05-01"],
    ["May 2024", "May 2024"],
  ])("release date of %s", (pubDate, expected) => {
    expect(releaseDate(pubDate)).toBe(expected);
  });
});

describe("largeTextNote", () => {
  it("gives the size with digit grouping", () => {
    expect(largeTextNote(1234567)).toBe(
      "This text is large (1,234,567 characters), so it is no longer scanned as you type. " +
        "Scan it now, or clean the file it came from instead.",
    );
  });
});

describe("opening the cleaned copy", () => {
  it.each([
    [
      "/home/a/report.clean.docx",
      "couldn't open file:///home/a/report.clean.docx: No application is registered as handling this file",
      "No program opens .docx files here. Show in Folder instead?",
    ],
    ["/home/a/README.clean", "No application is registered as handling this file", "No program opens .clean files here. Show in Folder instead?"],
    ["/home/a/.profile", "No application is registered as handling this file", "No program opens this file here. Show in Folder instead?"],
    ["/tmp/x.clean.pdf", "the file is gone", "Couldn't open the cleaned copy (the file is gone). Show in Folder instead?"],
  ])("says why %s didn't open and what to do", (path, error, message) => {
    expect(openFailed(path, error)).toBe(message);
  });

  it("keeps the path in view when the folder can't be shown", () => {
    expect(revealFailed("no file manager")).toMatch(/^Couldn't show the folder \(no file manager\)\. The copy's path is shown above/);
  });
});
