import { useEffect, useRef, useState } from "preact/hooks";
import { invoke, type CustomPattern } from "./bridge";
import { Disclosure } from "./Disclosure";
import { useTransientStatus } from "./hooks/useTransientStatus";
import {
  highlight,
  isValid,
  NO_OUTCOME,
  rivalCandidate,
  runTest,
  sameRequest,
  savePattern,
  SNIPPETS,
  STATUS_MS,
  TEST_DELAY_MS,
  withGlobal,
  type BuiltCandidate,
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
import { patternWarnings, plainError, warningsToConfirm } from "./regex/warnings";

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
  /** The engine found a match in empty text: every gap between characters would match. */
  matchesEmpty: boolean;
}

/** What Save is waiting on: which of two patterns on screen, or a yes to a warning. */
type SaveQuestion = { kind: "choose"; built: BuiltCandidate } | { kind: "confirm"; warnings: string[] };

const FIRST = SNIPPETS[0];

export function RegexBuilderView({ patterns, onPatternsChange, onBack, testPattern = SCANNER_ENGINE }: RegexBuilderProps) {
  const [pattern, setPattern] = useState(FIRST.pattern);
  const [flags, setFlags] = useState(withGlobal(FIRST.flags));
  const [testString, setTestString] = useState(FIRST.sample);
  const [label, setLabel] = useState("");
  const [editingId, setEditingId] = useState<string | null>(null);
  const status = useTransientStatus();
  const [tested, setTested] = useState<TestedOutcome | null>(null);
  const [built, setBuilt] = useState<BuiltCandidate | null>(null);
  const [builderOpen, setBuilderOpen] = useState(true);
  const [question, setQuestion] = useState<SaveQuestion | null>(null);
  // The built pattern the user chose not to save; Save asks again only for another one.
  const [declinedBuilt, setDeclinedBuilt] = useState<string | null>(null);
  // Save was asked for a pattern the engine has not tested yet.
  const [saveWhenTested, setSaveWhenTested] = useState(false);
  // Only the newest test may show; an older answer that arrives later is dropped.
  const latestTest = useRef(0);

  useEffect(() => {
    const request = { pattern, flags, text: testString };
    const generation = ++latestTest.current;
    const timer = setTimeout(async () => {
      const [result, empty] = await Promise.all([
        runTest(request, testPattern),
        runTest({ ...request, text: "" }, testPattern),
      ]);
      const matchesEmpty = empty.error === null && empty.matches.length > 0;
      if (generation === latestTest.current) setTested({ request, outcome: result, matchesEmpty });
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
  const warnings = current ? patternWarnings(pattern, outcome.error, tested.matchesEmpty) : [];
  const shownPlainError = shownError === null ? null : plainError(pattern, shownError);
  const valid = isValid(current, outcome);
  const pieces = highlight(testString, outcome);
  const matchCount = outcome.matches.length;

  // Save asks first when two patterns are on screen (the field and the one
  // built from an example) or when the pattern would wreck a cleaned text.
  function save(answered: { chosen?: boolean; confirmed?: boolean } = {}) {
    const rival = builderOpen ? rivalCandidate(pattern, built) : null;
    if (!answered.chosen && rival !== null && rival.pattern !== declinedBuilt) {
      setQuestion({ kind: "choose", built: rival });
      return;
    }
    const toConfirm = warningsToConfirm(warnings);
    if (!answered.confirmed && toConfirm.length > 0) {
      setQuestion({ kind: "confirm", warnings: toConfirm });
      return;
    }
    setQuestion(null);
    store();
  }

  function saveBuilt(candidate: BuiltCandidate) {
    setPattern(candidate.pattern);
    setFlags(candidate.flags);
    setQuestion(null);
    setSaveWhenTested(true);
  }

  // The built pattern is saved once the engine has tested it (and any warning was answered).
  useEffect(() => {
    if (!saveWhenTested || !current) return;
    setSaveWhenTested(false);
    save({ chosen: true });
  }, [saveWhenTested, current]);

  // Only a successful save's status fades; the refusals stay until the next change.
  function store() {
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
    setQuestion(null);
    status.clear();
  }

  function changePattern(value: string) {
    setPattern(value);
    setQuestion(null);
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

      <PatternRow pattern={pattern} flags={flags} error={shownError} onPattern={changePattern} onFlags={setFlags} />

      {shownPlainError !== null ? (
        <p class={stale ? "regex-error is-stale" : "regex-error"}>
          {shownPlainError.message}
          {shownPlainError.detail !== null && <span class="regex-error-detail"> ({shownPlainError.detail})</span>}
        </p>
      ) : (
        warnings.map((message) => (
          <p class="regex-warning" key={message}>
            ⚠ {message}
          </p>
        ))
      )}

      <Disclosure title="Build From Example — no regex knowledge needed" class="regex-box" onToggle={setBuilderOpen}>
        <ExampleBuilder onUse={useGenerated} onBuilt={(generated, generatedFlags) => setBuilt({ pattern: generated, flags: generatedFlags })} />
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
          disabled={!valid || label.trim() === "" || saveWhenTested}
          onClick={() => save()}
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

      {question?.kind === "choose" && (
        <div class="regex-question" role="alertdialog" aria-label="Which pattern should be saved?">
          <p>Two patterns are on screen. Which one should be saved as "{label.trim()}"?</p>
          <button
            type="button"
            class="button"
            onClick={() => {
              setDeclinedBuilt(question.built.pattern);
              save({ chosen: true });
            }}
          >
            The pattern field: <code>{pattern}</code>
          </button>
          <button type="button" class="button" onClick={() => saveBuilt(question.built)}>
            Built from the example: <code>{question.built.pattern}</code>
          </button>
          <button type="button" class="button" onClick={() => setQuestion(null)}>
            Cancel
          </button>
        </div>
      )}
      {question?.kind === "confirm" && (
        <div class="regex-question" role="alertdialog" aria-label="Save this pattern anyway?">
          {question.warnings.map((message) => (
            <p key={message}>{message}</p>
          ))}
          <button type="button" class="button" onClick={() => save({ chosen: true, confirmed: true })}>
            Save Anyway
          </button>
          <button type="button" class="button" onClick={() => setQuestion(null)}>
            Cancel
          </button>
        </div>
      )}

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
