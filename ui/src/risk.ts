// The header's Leak Score badges: the score and the band it falls in.
import type { SanitizeResult } from "./bridge";

export type Tone = "blue" | "red";

export interface RiskBand {
  label: string;
  tone: Tone;
}

export function riskBand(score: number): RiskBand {
  if (score >= 80) return { label: "Low Risk", tone: "blue" };
  if (score >= 50) return { label: "Moderate Risk", tone: "red" };
  if (score >= 20) return { label: "High Risk", tone: "red" };
  return { label: "Critical Risk", tone: "red" };
}

/** Before the first result there is nothing found, which scores 100. */
export function shownScore(result: SanitizeResult | null): number {
  return result ? result.leakScore : 100;
}
