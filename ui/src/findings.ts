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
};

/** A custom finding is named after its pattern, so the user sees their own label. */
export function findingLabel(finding: Finding): string {
  if (finding.type === "CUSTOM") return finding.customLabel ?? "Custom";
  return FINDING_LABELS[finding.type] ?? finding.type;
}

export interface Chip {
  label: string;
  count: number;
}

/** Counts per label, in the order each label is first met. */
export function findingChips(findings: readonly Finding[]): Chip[] {
  const counts = new Map<string, number>();
  for (const finding of findings) {
    const label = findingLabel(finding);
    counts.set(label, (counts.get(label) ?? 0) + 1);
  }
  return [...counts].map(([label, count]) => ({ label, count }));
}
