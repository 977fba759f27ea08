import { describe, expect, it } from "vitest";
import type { Finding, FindingType } from "./bridge";
import { chipText, findingChips } from "./findings";

const at = (type: FindingType, start: number, customLabel?: string | null): Finding =>
  ({ type, start, end: start + 1, ...(customLabel !== undefined ? { customLabel } : {}) }) as Finding;

describe("findingChips", () => {
  it.each<[string, Finding[], [string, number][]]>([
    ["nothing found", [], []],
    [
      "counts per label in the order each label is first met",
      [at("EMAIL", 0), at("API_KEY", 10), at("EMAIL", 20), at("EMAIL", 30)],
      [["Email Address", 3], ["API Key / Token", 1]],
    ],
    [
      "a later first occurrence comes later even when it is more frequent",
      [at("PHONE", 0), at("SSN", 5), at("SSN", 9), at("SSN", 14)],
      [["Phone Number", 1], ["SSN", 3]],
    ],
    [
      "every built-in type has its own label",
      (
        [
          "EMAIL", "API_KEY", "PHONE", "CREDENTIAL", "SSN", "JWT",
          "CREDIT_CARD", "IP_ADDRESS", "PRIVATE_KEY", "SECRET", "IBAN",
        ] as FindingType[]
      ).map((type, index) => at(type, index)),
      [
        ["Email Address", 1], ["API Key / Token", 1], ["Phone Number", 1], ["Labeled Credential", 1], ["SSN", 1],
        ["JWT", 1], ["Credit Card", 1], ["IP Address", 1], ["Private Key Block", 1], ["High-Entropy Secret", 1],
        ["IBAN", 1],
      ],
    ],
    [
      "custom findings take their pattern's label, shared by patterns with the same label",
      [at("CUSTOM", 0, "Ticket"), at("EMAIL", 3), at("CUSTOM", 6, "Badge"), at("CUSTOM", 9, "Ticket")],
      [["Ticket", 2], ["Email Address", 1], ["Badge", 1]],
    ],
    [
      "a custom finding without a label, or with a null one, is Custom",
      [at("CUSTOM", 0), at("CUSTOM", 4, null)],
      [["Custom", 2]],
    ],
    [
      "a custom label is taken verbatim, never merged with the built-in label of the same text",
      [at("CUSTOM", 0, "Email Address "), at("EMAIL", 4), at("CUSTOM", 8, "")],
      [["Email Address ", 1], ["Email Address", 1], ["", 1]],
    ],
  ])("%s", (_name, findings, expected) => {
    expect(findingChips(findings).map((chip) => [chip.label, chip.count])).toEqual(expected);
  });
});

describe("chipText", () => {
  const key = (start: number, provider?: string): Finding => ({ type: "API_KEY", start, end: start + 1, provider });
  it.each<[string, Finding[], string[]]>([
    ["no provider known", [key(0), key(2)], ["API Key / Token × 2"]],
    ["providers in the order first met, each once", [key(0, "GitHub"), key(2, "OpenAI"), key(4, "GitHub")],
      ["API Key / Token × 3 (GitHub, OpenAI)"]],
    ["a key of unknown provider among known ones", [key(0), key(2, "Stripe")], ["API Key / Token × 2 (Stripe)"]],
  ])("%s", (_name, findings, expected) => {
    expect(findingChips(findings).map(chipText)).toEqual(expected);
  });
});
