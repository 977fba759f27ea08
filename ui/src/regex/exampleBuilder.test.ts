import { describe, expect, it } from "vitest";
import {
  buildPattern,
  builderFlags,
  canChangeKind,
  cutRuns,
  cycleKind,
  escapeLiteral,
  kindName,
  lengthLabel,
  runToggle,
  toggleLength,
  toggleOptional,
  type ExampleRun,
} from "./exampleBuilder";

const PLAIN = { wholeWord: false, ignoreCase: false };

function shape(runs: ExampleRun[]) {
  return runs.map((run) => [run.text, run.baseKind]);
}

describe("cutRuns", () => {
  it.each([
    ["PROJ-4821", [["PROJ", "alpha"], ["-", "literal"], ["4821", "digit"]]],
    ["ab12", [["ab", "alpha"], ["12", "digit"]]],
    ["555--123", [["555", "digit"], ["--", "literal"], ["123", "digit"]]],
    ["é1 a", [["é", "literal"], ["1", "digit"], [" ", "literal"], ["a", "alpha"]]],
    ["", []],
  ])("cuts %j", (example, expected) => {
    expect(shape(cutRuns(example))).toEqual(expected);
  });

  it("starts every run exact, required and at its base kind", () => {
    for (const run of cutRuns("a1-")) {
      expect([run.kind, run.lengthMode, run.optional]).toEqual([run.baseKind, "exact", false]);
    }
  });

  it("never hands out an id twice, even across rebuilds", () => {
    const ids = [...cutRuns("a1-b"), ...cutRuns("a1-b")].map((run) => run.id);
    expect(new Set(ids).size).toBe(ids.length);
    for (const id of ids) expect(id).toMatch(/^run-\d+$/);
  });
});

describe("cycleKind", () => {
  function cycle(example: string, clicks: number) {
    let [run] = cutRuns(example);
    const kinds = [run.kind];
    for (let i = 0; i < clicks; i++) {
      run = cycleKind(run);
      kinds.push(run.kind);
    }
    return kinds;
  }

  it.each([
    ["42", ["digit", "literal", "digit"]],
    ["ab", ["alpha", "alnum", "literal", "alpha"]],
    ["-", ["literal", "literal", "literal"]],
  ])("cycles %j", (example, expected) => {
    expect(cycle(example, expected.length - 1)).toEqual(expected);
  });

  it("only lets letters and digits change", () => {
    expect(cutRuns("a1-").map(canChangeKind)).toEqual([true, true, false]);
  });
});

describe("runToggle and lengthLabel", () => {
  it("offers length on generalised runs, presence on punctuation, nothing on digits kept exact", () => {
    const [letters, dash, digits] = cutRuns("ab-12");
    expect([runToggle(letters), runToggle(dash), runToggle(digits), runToggle(cycleKind(digits))]).toEqual([
      "length",
      "optional",
      "length",
      null,
    ]);
  });

  it("names the length", () => {
    const [run] = cutRuns("4821");
    expect([lengthLabel(run), lengthLabel(toggleLength(run))]).toEqual(["exactly 4", "1 or more"]);
  });
});

describe("escapeLiteral", () => {
  it("escapes every character the pattern language gives a meaning", () => {
    const special = ".*+?^${}()|[]\\";
    expect(escapeLiteral(special)).toBe([...special].map((ch) => `\\${ch}`).join(""));
    expect(new RegExp(`^${escapeLiteral(special)}$`).test(special)).toBe(true);
    expect(escapeLiteral("-/ #")).toBe("-/ #");
  });
});

type Edit = (runs: ExampleRun[]) => ExampleRun[];
const at = (index: number, change: (run: ExampleRun) => ExampleRun): Edit => (runs) =>
  runs.map((run, i) => (i === index ? change(run) : run));

describe("buildPattern", () => {
  it.each<[string, Edit[], string]>([
    ["PROJ-4821", [], "[A-Z]{4}-\\d{4}"],
    ["ab12", [], "[a-z]{2}\\d{2}"],
    ["ab12", [at(1, toggleLength)], "[a-z]{2}\\d+"],
    ["McKay", [], "[A-Za-z]{5}"],
    ["ab", [at(0, cycleKind)], "[A-Za-z0-9]{2}"],
    ["ab", [at(0, cycleKind), at(0, toggleLength)], "[A-Za-z0-9]+"],
    ["ab12", [at(0, cycleKind), at(0, cycleKind)], "ab\\d{2}"],
    ["555.123", [at(0, cycleKind)], "555\\.\\d{3}"],
    ["a-b", [at(1, toggleOptional)], "[a-z]{1}-?[a-z]{1}"],
    ["1.(2", [at(1, toggleOptional)], "\\d{1}(?:\\.\\()?\\d{1}"],
    // An escaped character is two long, so it is grouped.
    ["a$", [at(1, toggleOptional)], "[a-z]{1}(?:\\$)?"],
    ["x--y", [at(1, toggleOptional)], "[a-z]{1}(?:--)?[a-z]{1}"],
  ])("builds %j", (example, edits, expected) => {
    const runs = edits.reduce((current, edit) => edit(current), cutRuns(example));
    expect(buildPattern(runs, PLAIN)).toBe(expected);
  });

  it("wraps in word boundaries only when there is something to wrap", () => {
    const options = { wholeWord: true, ignoreCase: false };
    expect(buildPattern(cutRuns("PROJ-4821"), options)).toBe("\\b[A-Z]{4}-\\d{4}\\b");
    expect(buildPattern(cutRuns(""), options)).toBe("");
  });

  it("finds what the example stands for and not its neighbours", () => {
    const regex = new RegExp(buildPattern(cutRuns("PROJ-4821"), { wholeWord: true, ignoreCase: false }), "g");
    expect("see ENG-1234, XPROJ-12345 and ABCD-9999".match(regex)).toEqual(["ABCD-9999"]);
  });
});

describe("builderFlags", () => {
  it.each([
    [false, "g"],
    [true, "gi"],
  ])("ignore case %s gives %j", (ignoreCase, expected) => {
    expect(builderFlags({ wholeWord: false, ignoreCase })).toBe(expected);
  });
});

describe("kindName", () => {
  it.each([
    ["PROJ", "any capital letters", "[A-Z]{4}"],
    ["proj", "any small letters", "[a-z]{4}"],
    ["Proj", "any letters", "[A-Za-z]{4}"],
    ["4821", "any digits", "\\d{4}"],
  ])("names %s as its class matches", (text, name, pattern) => {
    const [run] = cutRuns(text);
    expect(kindName(run)).toBe(name);
    expect(buildPattern([run], PLAIN)).toBe(pattern);
  });
});
