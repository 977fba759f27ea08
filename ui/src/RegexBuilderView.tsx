import { useEffect, useMemo, useRef, useState } from "preact/hooks";
import type { CustomPattern } from "./bridge";
import { Disclosure } from "./Disclosure";
import {
  DETAIL_CAP,
  highlight,
  isValid,
  NO_OUTCOME,
  patternTooltip,
  runTest,
  savePattern,
  SNIPPETS,
  STATUS_MS,
  TEST_DELAY_MS,
  toggleFlag,
  withGlobal,
  type Snippet,
  type TestOutcome,
} from "./regex/builder";
import { ExampleBuilder } from "./regex/ExampleBuilder";
import { explainPattern } from "./regex/explain";
import { patternWarnings } from "./regex/warnings";

export interface RegexBuilderProps {
  /** The stored list every scan carries; saving here changes what is found everywhere. */
  patterns: CustomPattern[];
  onPatternsChange(patterns: CustomPattern[]): void;
  onBack(): void;
}

const FLAG_BUTTONS: [string, string][] = [
  ["i", "Case-insensitive"],
  ["m", "Multiline — ^ and $ match line boundaries"],
  ["s", "Dot matches newline too"],
];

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

const FIRST = SNIPPETS[0];

export function RegexBuilderView({ patterns, onPatternsChange, onBack }: RegexBuilderProps) {
  const [pattern, setPattern] = useState(FIRST.pattern);
  const [flags, setFlags] = useState(withGlobal(FIRST.flags));
  const [testString, setTestString] = useState(FIRST.sample);
  const [label, setLabel] = useState("");
  const [editingId, setEditingId] = useState<string | null>(null);
  const [status, setStatus] = useState("");
  const [outcome, setOutcome] = useState<TestOutcome>(NO_OUTCOME);
  const statusTimer = useRef<ReturnType<typeof setTimeout> | null>(null);

  useEffect(() => {
    const timer = setTimeout(() => setOutcome(runTest(pattern, flags, testString)), TEST_DELAY_MS);
    return () => clearTimeout(timer);
  }, [pattern, flags, testString]);

  useEffect(
    () => () => {
      if (statusTimer.current) clearTimeout(statusTimer.current);
    },
    [],
  );

  // Any new status replaces the previous one, and only a save's fades.
  function showStatus(text: string, fades = false) {
    if (statusTimer.current) clearTimeout(statusTimer.current);
    statusTimer.current = fades ? setTimeout(() => setStatus(""), STATUS_MS) : null;
    setStatus(text);
  }

  const tokens = useMemo(() => explainPattern(pattern), [pattern]);
  const warnings = patternWarnings(pattern, outcome.error);
  const valid = isValid(pattern, outcome);
  const pieces = highlight(testString, outcome);
  const matchCount = outcome.matches.length;

  function save() {
    const result = savePattern({
      patterns,
      editingId,
      label,
      pattern,
      flags,
      valid,
      newId: () => crypto.randomUUID(),
    });
    if (!result.ok) {
      showStatus(result.status);
      return;
    }
    onPatternsChange(result.patterns);
    setEditingId(result.saved.id);
    showStatus(result.status, true);
  }

  function newPattern() {
    setPattern("");
    setFlags("g");
    setLabel("");
    setEditingId(null);
    showStatus("");
  }

  function edit(entry: CustomPattern) {
    setPattern(entry.pattern);
    setLabel(entry.label);
    setFlags(withGlobal(entry.flags));
    setEditingId(entry.id);
    showStatus("");
  }

  function remove(entry: CustomPattern) {
    onPatternsChange(patterns.filter((other) => other.id !== entry.id));
    if (entry.id === editingId) newPattern();
  }

  function chooseSnippet(snippet: Snippet) {
    setPattern(snippet.pattern);
    setFlags(withGlobal(snippet.flags));
    setLabel(snippet.label);
    setTestString(snippet.sample);
    setEditingId(null);
    showStatus("");
  }

  function useGenerated(generated: string, generatedFlags: string) {
    setPattern(generated);
    setFlags(generatedFlags);
    showStatus("");
  }

  return (
    <section class="view regex-view" aria-label="Regex Builder">
      <div class="regex-header">
        <div>
          <h1 class="regex-title">Regex Builder</h1>
          <p class="regex-intro">Build, test, and explain a pattern — then save it straight into your Custom Patterns.</p>
        </div>
        <button type="button" class="button" onClick={onBack}>
          ← Back to Sanitize
        </button>
      </div>

      <div class="regex-pattern-row">
        <span class="regex-slash">/</span>
        <input
          id="regex-pattern"
          class={outcome.error !== null ? "regex-input regex-pattern has-error" : "regex-input regex-pattern"}
          aria-label="Pattern"
          value={pattern}
          placeholder="Your regex, e.g. [A-Z]{2,6}-\d{3,6}"
          spellcheck={false}
          autocomplete="off"
          onInput={(event) => setPattern(event.currentTarget.value)}
        />
        <span class="regex-slash">/</span>
        <div class="regex-flags">
          {FLAG_BUTTONS.map(([letter, tooltip]) => (
            <button
              type="button"
              key={letter}
              class={flags.includes(letter) ? "regex-flag is-active" : "regex-flag"}
              title={tooltip}
              aria-pressed={flags.includes(letter)}
              onClick={() => setFlags(toggleFlag(flags, letter))}
            >
              {letter}
            </button>
          ))}
        </div>
      </div>

      {outcome.error !== null ? (
        <p class="regex-error">Syntax error: {outcome.error}</p>
      ) : (
        warnings.map((message) => (
          <p class="regex-warning" key={message}>
            ⚠ {message}
          </p>
        ))
      )}

      <Disclosure title="Build From Example — no regex knowledge needed" class="regex-box">
        <ExampleBuilder onUse={useGenerated} />
      </Disclosure>

      <div class="regex-label-row">
        <input
          class="regex-input regex-label"
          aria-label="Label"
          value={label}
          placeholder="Label for this pattern, e.g. Internal Ticket ID"
          onInput={(event) => setLabel(event.currentTarget.value)}
        />
        <button
          type="button"
          class="button primary-button regex-save"
          disabled={!valid || label.trim() === ""}
          onClick={save}
        >
          {editingId !== null ? "Update Pattern" : "Save as Custom Pattern"}
        </button>
        {editingId !== null && (
          <button type="button" class="button" onClick={newPattern}>
            New Pattern
          </button>
        )}
        <span class="regex-status">{status}</span>
      </div>

      <div class="regex-columns">
        <div class="regex-column">
          <label class="caption" for="regex-test">
            Test String
          </label>
          <textarea
            id="regex-test"
            class="regex-test"
            value={testString}
            spellcheck={false}
            onInput={(event) => setTestString(event.currentTarget.value)}
          />
          <div class="caption regex-matches">
            Matches {matchCount > 0 && `(${matchCount}${outcome.capped ? "+" : ""})`}
          </div>
          <pre class="regex-highlight">
            {pieces.map((piece, at) => (piece.marked ? <mark key={at}>{piece.text}</mark> : piece.text))}
          </pre>
        </div>

        <div class="regex-column regex-side">
          <Disclosure title="Explanation" class="regex-box">
            {tokens.length === 0 ? (
              <p>Empty pattern.</p>
            ) : (
              <ul class="regex-tokens">
                {tokens.map((token, at) => (
                  <li key={at}>
                    <code class="regex-token">{token.token}</code>
                    <span>{token.description}</span>
                  </li>
                ))}
              </ul>
            )}
          </Disclosure>

          <Disclosure title={patterns.length > 0 ? `My Patterns (${patterns.length})` : "My Patterns"} class="regex-box">
            {patterns.length === 0 ? (
              <p>Nothing saved yet — build one above and it'll show up here.</p>
            ) : (
              <ul class="regex-saved">
                {patterns.map((entry) => (
                  <li key={entry.id}>
                    <span
                      class={entry.id === editingId ? "regex-saved-label is-editing" : "regex-saved-label"}
                      title={patternTooltip(entry)}
                    >
                      {entry.label}
                    </span>
                    <button type="button" class="text-button" onClick={() => edit(entry)}>
                      edit
                    </button>
                    <button type="button" class="text-button regex-delete" onClick={() => remove(entry)}>
                      delete
                    </button>
                  </li>
                ))}
              </ul>
            )}
          </Disclosure>

          {matchCount > 0 && (
            <Disclosure title={`Match Details (${matchCount})`} open={false} class="regex-box">
              <ul class="regex-details">
                {outcome.matches.slice(0, DETAIL_CAP).map((match, at) => (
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
          )}

          <Disclosure title="Snippet Library" open={false} class="regex-box">
            <div class="regex-snippets">
              {SNIPPETS.map((snippet) => (
                <button type="button" key={snippet.id} class="regex-snippet" onClick={() => chooseSnippet(snippet)}>
                  <span class="tone-blue">{snippet.label}</span>
                  <span class="dim">{snippet.description}</span>
                </button>
              ))}
            </div>
          </Disclosure>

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
              Look-ahead/look-behind and back-references work in this preview, but the desktop scanner's engine doesn't
              support them — avoid them in patterns you mean to save.
            </p>
          </Disclosure>
        </div>
      </div>
    </section>
  );
}
