// The sensitivity scale in words: its three levels and what each leaves
// unchecked, so that a better Leak Score at a lower level isn't taken for
// a cleaner text.

export type SensitivityLevel = "Low" | "Medium" | "High";

/** The first value of Medium and of High; below 34 is Low. */
export const MEDIUM_FROM = 34;
export const HIGH_FROM = 67;

export function sensitivityLevel(value: number): SensitivityLevel {
  if (value >= HIGH_FROM) return "High";
  if (value >= MEDIUM_FROM) return "Medium";
  return "Low";
}

const NOT_CHECKED: Record<SensitivityLevel, string> = {
  Low:
    "Low: passwords, phone numbers, cards, IBANs, social security numbers, IP addresses, JSON Web Tokens, private keys and random-looking strings are not checked.",
  Medium: "Medium: long random-looking strings are not checked.",
  High: "High: everything quillet knows is checked.",
};

/** What the level at `value` does not look for, as shown under the slider. */
export function notCheckedAt(value: number): string {
  return NOT_CHECKED[sensitivityLevel(value)];
}
