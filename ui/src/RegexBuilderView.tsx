import { useEffect, useRef, useState } from "preact/hooks";
import { invoke, type CustomPattern } from "./bridge";
import { Disclosure } from "./Disclosure";
import { useTransientStatus } from "./hooks/useTransientStatus";
import {
  highlight,
  isValid,
  NO_OUTCOME,
  runTest,
  sameRequest,
  savePattern,
  SNIPPETS,
  STATUS_MS,
  TEST_DELAY_MS,
  withGlobal,
  type PatternTester,
  type Snippet,
  type TestOutcome,
  type TestRequest,
} from "./regex/builder";
import { CheatSheet } from "./regex/CheatSheet";
import { ExampleBuilder } from "./regex/ExampleBuilder";
import { Explanation } from "./regex/Explanation";
import { MatchDetails } from "./regex/MatchDetails";
import { PatternList } from "./regex/PatternList";
import { PatternRow } from "./regex/PatternRow";
import { SnippetLibrary } from "./regex/SnippetLibrary";
import { patternWarnings } from "./regex/warnings";

export interface RegexBuilderProps {
  /** The stored list every scan carries; saving here changes what is found everywhere. */
  patterns: CustomPattern[];
  onPatternsChange(patterns: CustomPattern[]): void;
  onBack(): void;
  /** The scanner's engine; the window's own test_pattern command unless a test gives another. */
  testPattern?: PatternTester;
}

const SCANNER_ENGINE: PatternTester = (args) => invoke("test_pattern", args);

interface TestedOutcome {
  request: TestRequest;
  outcome: TestOutcome;
}

const FIRST = SNIPPETS[0];

export function RegexBuilderView({ patterns, onPatternsChange, onBack, testPattern = SCANNER_ENGINE }: RegexBuilderProps) {
  const [pattern, setPattern] = useState(FIRST.pattern);
  const [flags, setFlags] = useState(withGlobal(FIRST.flags));
  const [testString, setTestString] = useState(FIRST.sample);
  const [label, setLabel] = useState("");
  const [editingId, setEditingId] = useState<string | null>(null);
  const status = useTransientStatus();
  const [tested, setTested] = useState<TestedOutcome | null>(null);
  // Only the newest test may show; an older answer that arrives later is dropped.
  const latestTest = useRef(0);

  useEffect(() => {
    const request = { pattern, flags, text: testString };
    const generation = ++latestTest.current;
    const timer = setTimeout(async () => {
      const result = await runTest(request, testPattern);
      if (generation === latestTest.current) setTested({ request, outcome: result });
    }, TEST_DELAY_MS);
    return () => clearTimeout(timer);
  }, [pattern, flags, testString, testPattern]);
  // The view may go away while a test is owed.
  useEffect(() => () => void ++latestTest.current, []);

  // An outcome for an earlier pattern, flags or text is not shown as this one's.
  const current = tested !== null && sameRequest(tested.request, { pattern, flags, text: testString });
  const outcome = current ? tested.outcome : NO_OUTCOME;
  const stale = !current && tested !== null;
  // While a test is owed, the last refusal stays in view, dimmed, rather
  // than blinking out on every keystroke; warnings wait for the answer.
  const shownError = current ? outcome.error : (tested?.outcome.error ?? null);
  const warnings = current ? patternWarnings(pattern, outcome.error) : [];
  const valid = isValid(current, outcome);
  const pieces = highlight(testString, outcome);
  const matchCount = outcome.matches.length;

  // Only a successful save's status fades; the refusals stay until the next change.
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
      status.show(result.status);
      return;
    }
    onPatternsChange(result.patterns);
    setEditingId(result.saved.id);
    status.show(result.status, STATUS_MS);
  }

  function newPattern() {
    setPattern("");
    setFlags("g");
    setLabel("");
    setEditingId(null);
    status.clear();
  }

  function edit(entry: CustomPattern) {
    setPattern(entry.pattern);
    setLabel(entry.label);
    setFlags(withGlobal(entry.flags));
    setEditingId(entry.id);
    status.clear();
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
    status.clear();
  }

  function useGenerated(generated: string, generatedFlags: string) {
    setPattern(generated);
    setFlags(generatedFlags);
    status.clear();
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

      <PatternRow pattern={pattern} flags={flags} error={shownError} onPattern={setPattern} onFlags={setFlags} />

      {shownError !== null ? (
        <p class={stale ? "regex-error is-stale" : "regex-error"}>Syntax error: {shownError}</p>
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
        <span class="regex-status">{status.text}</span>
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
          {outcome.problem !== null && <p class="regex-problem">{outcome.problem}</p>}
          <pre class={stale ? "regex-highlight is-stale" : "regex-highlight"} aria-busy={stale}>
            {pieces.map((piece, at) => (piece.marked ? <mark key={at}>{piece.text}</mark> : piece.text))}
          </pre>
        </div>

        <div class="regex-column regex-side">
          <Explanation pattern={pattern} />
          <PatternList patterns={patterns} editingId={editingId} onEdit={edit} onDelete={remove} />
          <MatchDetails matches={outcome.matches} />
          <SnippetLibrary onChoose={chooseSnippet} />
          <CheatSheet />
        </div>
      </div>
    </section>
  );
}
