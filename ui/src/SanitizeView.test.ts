import { describe, expect, it } from "vitest";
import { modeAfterKey } from "./SanitizeView";

describe("the redaction mode radio group", () => {
  it.each([
    ["mask", "ArrowRight", "tokenize"],
    ["remove", "ArrowRight", "mask"],
    ["mask", "ArrowLeft", "remove"],
    ["tokenize", "ArrowUp", "mask"],
    ["tokenize", "ArrowDown", "remove"],
    ["remove", "Home", "mask"],
    ["mask", "End", "remove"],
    ["mask", "Enter", null],
  ] as const)("from %s, %s chooses %s", (current, key, next) => {
    expect(modeAfterKey(current, key)).toBe(next);
  });
});
