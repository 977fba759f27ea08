import { describe, expect, it } from "vitest";
import { notCheckedAt, sensitivityLevel } from "./sensitivity";

describe("sensitivity levels", () => {
  it.each([
    [0, "Low"],
    [33, "Low"],
    [34, "Medium"],
    [60, "Medium"],
    [66, "Medium"],
    [67, "High"],
    [100, "High"],
  ])("%i is %s, as the scanner counts it", (value, level) => {
    expect(sensitivityLevel(value)).toBe(level);
  });

  it("says what a lower level leaves unchecked", () => {
    expect(notCheckedAt(20)).toMatch(/^Low: passwords, phone numbers, cards, IBANs.* are not checked\.$/);
    expect(notCheckedAt(60)).toBe("Medium: long random-looking strings are not checked.");
    expect(notCheckedAt(80)).toBe("High: everything quillet knows is checked.");
  });
});
