import { Disclosure } from "../Disclosure";

const CHEAT_SHEET: [string, string][] = [
  ["\\d \\w \\s", "digit / word char / whitespace"],
  ["\\D \\W \\S", "NOT digit / word char / whitespace"],
  ["^ $", "start / end of string or line"],
  ["\\b", "word boundary"],
  [". * + ?", "any char / 0+ / 1+ / 0-1"],
  ["{n,m}", "between n and m times"],
  ["[abc] [^abc]", "one of / none of"],
  ["(...) (?:...)", "capture group / non-capturing group"],
  ["a|b", "a or b"],
  ["(?<name>...)", "named capture group"],
];

export function CheatSheet() {
  return (
    <Disclosure title="Cheat Sheet" open={false} class="regex-box">
      <table class="regex-cheat">
        <tbody>
          {CHEAT_SHEET.map(([syntax, meaning]) => (
            <tr key={syntax}>
              <td>
                <code>{syntax}</code>
              </td>
              <td>{meaning}</td>
            </tr>
          ))}
        </tbody>
      </table>
      <p class="dim regex-cheat-note">
        This preview tests with the desktop scanner's own engine, which doesn't support look-ahead/look-behind or
        back-references — a pattern that uses them shows the scanner's error here.
      </p>
    </Disclosure>
  );
}
