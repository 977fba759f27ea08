// What the Sanitize view shows for a result's findings: one chip per label.
import type { Finding, FindingType } from "./bridge";

export const FINDING_LABELS: Record<FindingType, string> = {
  EMAIL: "Email Address",
  API_KEY: "API Key / Token",
  PHONE: "Phone Number",
  CREDENTIAL: "Labeled Credential",
  SSN: "SSN",
  JWT: "JWT",
  CREDIT_CARD: "Credit Card",
  IP_ADDRESS: "IP Address",
  PRIVATE_KEY: "Private Key Block",
  SECRET: "High-Entropy Secret",
  CUSTOM: "Custom Pattern",
  IBAN: "IBAN",
};

/** A custom finding is named after its pattern, so the user sees their own label. */
export function findingLabel(finding: Finding): string {
  if (finding.type === "CUSTOM") return finding.customLabel ?? "Custom";
  return FINDING_LABELS[finding.type] ?? finding.type;
}

export interface Chip {
  label: string;
  count: number;
  /** The providers of the label's tokens, in the order first met; empty when none is known. */
  providers: string[];
}

/** Counts per label, in the order each label is first met. */
export function findingChips(findings: readonly Finding[]): Chip[] {
  const chips = new Map<string, Chip>();
  for (const finding of findings) {
    const label = findingLabel(finding);
    const chip = chips.get(label) ?? { label, count: 0, providers: [] };
    chip.count += 1;
    if (finding.provider && !chip.providers.includes(finding.provider)) chip.providers.push(finding.provider);
    chips.set(label, chip);
  }
  return [...chips.values()];
}

/** What a chip says: "API Key / Token × 3 (GitHub, OpenAI)". */
export function chipText(chip: Chip): string {
  const providers = chip.providers.length > 0 ? ` (${chip.providers.join(", ")})` : "";
  return `${chip.label} × ${chip.count}${providers}`;
}
