import { Disclosure } from "../Disclosure";
import { DETAIL_CAP, type TestMatch } from "./builder";

interface MatchDetailsProps {
  matches: TestMatch[];
}

/** The first matches with their groups; shown only when there are matches. */
export function MatchDetails({ matches }: MatchDetailsProps) {
  if (matches.length === 0) return null;
  return (
    <Disclosure title={`Match Details (${matches.length})`} open={false} class="regex-box">
      <ul class="regex-details">
        {matches.slice(0, DETAIL_CAP).map((match, at) => (
          <li key={at}>
            <div>
              [{match.index}] {match.text}
            </div>
            {match.groups.length > 0 && (
              <div class="dim">groups: {match.groups.map((text, n) => `(${n + 1}) "${text}"`).join("  ")}</div>
            )}
            {match.namedGroups.length > 0 && (
              <div class="dim">named: {match.namedGroups.map(([name, text]) => `${name}="${text}"`).join("  ")}</div>
            )}
          </li>
        ))}
      </ul>
    </Disclosure>
  );
}
