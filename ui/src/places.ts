// Where a file's findings were, in words: "4 in the body, 1 in a header".

export interface PlaceCount {
  place: string;
  count: number;
}

// Places a document has once ("the body"), and places named as a whole
// (a PDF's "annotations", a workbook's "macros"); every other place can
// occur many times ("a header", "headers").
const ONLY_ONE = new Set([
  "body",
  "document properties",
  "glossary",
  "custom XML",
  "annotations",
  "form fields",
  "metadata",
  "outlines",
  "attachments",
  "scripts",
  "macros",
]);
// Places that say nothing a plain count doesn't.
const WHOLE = new Set(["text", "document"]);

function inPlace({ place, count }: PlaceCount): string {
  const counted = count.toLocaleString();
  if (ONLY_ONE.has(place)) return `${counted} in the ${place}`;
  if (count === 1) return `${counted} in ${/^[aeiou]/i.test(place) ? "an" : "a"} ${place}`;
  return `${counted} in ${place}s`;
}

/** The summary after "N leaks cleaned: ", or "" when it would tell nothing. */
export function placeSummary(places: PlaceCount[]): string {
  const told = places.filter((p) => p.count > 0);
  if (told.length === 0 || (told.length === 1 && WHOLE.has(told[0].place))) return "";
  return told.map(inPlace).join(", ");
}
