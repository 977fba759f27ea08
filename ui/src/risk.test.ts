import { describe, expect, it } from "vitest";
import { riskBand, shownScore } from "./risk";

describe("riskBand", () => {
  it.each([
    [100, "Low Risk", "blue"],
    [80, "Low Risk", "blue"],
    [79, "Moderate Risk", "red"],
    [50, "Moderate Risk", "red"],
    [49, "High Risk", "red"],
    [20, "High Risk", "red"],
    [19, "Critical Risk", "red"],
    [0, "Critical Risk", "red"],
  ])("scores %i as %s in %s", (score, label, tone) => {
    expect(riskBand(score)).toEqual({ label, tone });
  });
});

describe("shownScore", () => {
  it("is 100, a Low Risk, before the first result", () => {
    expect(shownScore(null)).toBe(100);
    expect(riskBand(shownScore(null)).label).toBe("Low Risk");
  });

  it("is the result's score once there is one", () => {
    expect(shownScore({ sanitized: "", findings: [], leakScore: 42 })).toBe(42);
  });
});
