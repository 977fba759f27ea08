import { useEffect, useMemo, useState } from "preact/hooks";
import {
  buildPattern,
  builderFlags,
  canChangeKind,
  cutRuns,
  cycleKind,
  INITIAL_EXAMPLE,
  kindName,
  lengthLabel,
  runToggle,
  toggleLength,
  toggleOptional,
  type ExampleRun,
} from "./exampleBuilder";

interface ExampleBuilderProps {
  onUse(pattern: string, flags: string): void;
  /** Told of every pattern the builder shows, so Save knows what is on screen. */
  onBuilt?(pattern: string, flags: string): void;
}

export function ExampleBuilder({ onUse, onBuilt }: ExampleBuilderProps) {
  const [example, setExample] = useState(INITIAL_EXAMPLE);
  const [runs, setRuns] = useState<ExampleRun[]>(() => cutRuns(INITIAL_EXAMPLE));
  const [wholeWord, setWholeWord] = useState(false);
  const [ignoreCase, setIgnoreCase] = useState(false);

  const options = { wholeWord, ignoreCase };
  const pattern = useMemo(() => buildPattern(runs, options), [runs, wholeWord, ignoreCase]);
  const flags = builderFlags(options);
  useEffect(() => onBuilt?.(pattern, flags), [pattern, flags]);

  function changeExample(value: string) {
    setExample(value);
    setRuns(cutRuns(value));
  }

  function change(id: string, edit: (run: ExampleRun) => ExampleRun) {
    setRuns((current) => current.map((run) => (run.id === id ? edit(run) : run)));
  }

  return (
    <div class="example-builder">
      <p>
        Type a real example of what you want to catch. Click a piece of it to switch between keeping it exact and
        generalizing it — no regex syntax required.
      </p>
      <input
        class="regex-input example-input"
        aria-label="Example"
        value={example}
        placeholder="e.g. PROJ-4821 or 555-123-4567"
        spellcheck={false}
        autocomplete="off"
        onInput={(event) => changeExample(event.currentTarget.value)}
      />
      {runs.length > 0 && (
        <div class="example-runs">
          {runs.map((run) => {
            const toggle = runToggle(run);
            return (
              <div class="example-run" key={run.id} data-run={run.id}>
                <button
                  type="button"
                  class={run.kind === "literal" ? "run-text" : "run-text is-general"}
                  disabled={!canChangeKind(run)}
                  title={canChangeKind(run) ? "Click to change how this part is matched" : "Punctuation is kept as-is"}
                  onClick={() => change(run.id, cycleKind)}
                >
                  {run.text}
                </button>
                <span class="run-kind">{kindName(run)}</span>
                {toggle === "length" && (
                  <button
                    type="button"
                    class="run-toggle"
                    title="Toggle between this exact length and any length"
                    onClick={() => change(run.id, toggleLength)}
                  >
                    {lengthLabel(run)}
                  </button>
                )}
                {toggle === "optional" && (
                  <button
                    type="button"
                    class={run.optional ? "run-toggle is-on" : "run-toggle"}
                    title="Toggle whether this character has to be present"
                    onClick={() => change(run.id, toggleOptional)}
                  >
                    {run.optional ? "optional" : "required"}
                  </button>
                )}
              </div>
            );
          })}
        </div>
      )}
      <div class="example-options">
        <label>
          <input type="checkbox" checked={wholeWord} onChange={(event) => setWholeWord(event.currentTarget.checked)} />
          Whole word only
        </label>
        <label>
          <input type="checkbox" checked={ignoreCase} onChange={(event) => setIgnoreCase(event.currentTarget.checked)} />
          Ignore case
        </label>
      </div>
      <div class="example-result">
        <code class={pattern ? "generated-pattern" : "generated-pattern is-empty"}>
          {pattern || "(type an example above)"}
        </code>
        <button
          type="button"
          class="button accent-button"
          disabled={pattern === ""}
          onClick={() => onUse(pattern, flags)}
        >
          Use This Pattern ↑
        </button>
      </div>
    </div>
  );
}
