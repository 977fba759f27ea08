import { describe, expect, it } from "vitest";
import { fileCleaned } from "./messages";
import { placeSummary } from "./places";

describe("placeSummary", () => {
  it.each([
    ["nothing", [], ""],
    ["the whole text only", [{ place: "text", count: 3 }], ""],
    [
      "places of a document",
      [
        { place: "body", count: 4 },
        { place: "header", count: 1 },
        { place: "document properties", count: 1 },
      ],
      "4 in the body, 1 in a header, 1 in the document properties",
    ],
    [
      "several of a kind, an article before a vowel",
      [
        { place: "footnote", count: 2 },
        { place: "image description", count: 1 },
      ],
      "2 in footnotes, 1 in an image description",
    ],
    [
      "places named as a whole",
      [
        { place: "annotations", count: 1 },
        { place: "metadata", count: 2 },
        { place: "macros", count: 1 },
      ],
      "1 in the annotations, 2 in the metadata, 1 in the macros",
    ],
  ])("%s", (_, places, expected) => {
    expect(placeSummary(places)).toBe(expected);
  });

  it("is part of the file status", () => {
    expect(
      fileCleaned({
        findingsCount: 6,
        formatPreserved: true,
        places: [
          { place: "body", count: 4 },
          { place: "header", count: 1 },
          { place: "document properties", count: 1 },
        ],
      }),
    ).toBe(
      "6 leaks cleaned: 4 in the body, 1 in a header, 1 in the document properties. " +
        "Wrote a cleaned copy in the original format:",
    );
  });
});
