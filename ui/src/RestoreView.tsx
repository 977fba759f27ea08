import { promptLabels, restoreSummary, restoredSegments, type RememberedPrompt, type RestoreResult } from "./restore";

interface RestoreViewProps {
  answer: string;
  onAnswer(answer: string): void;
  prompts: RememberedPrompt[];
  /** The prompt picked; null follows the most recent. */
  picked: number | null;
  onPick(id: number | null): void;
  result: RestoreResult | null;
  pending: boolean;
  copyStatus: string;
  onCopy(): void;
  forgetAfter: number;
  onForgetAfter(text: string): void;
  forgetStatus: string;
  onForget(): void;
}

const LATEST = "latest";

export function RestoreView(props: RestoreViewProps) {
  const { result } = props;
  const segments = result ? restoredSegments(result) : [];
  return (
    <section class="view restore-view" aria-label="Restore">
      <p class="restore-intro">
        Paste the assistant's answer: the placeholders quillet put into your prompts get their values back, here on
        this machine.
      </p>

      <div class="restore-settings">
        <label class="restore-pick">
          <span class="setting-label">Prompt</span>
          <select
            class="prompt-select"
            value={props.picked === null ? LATEST : String(props.picked)}
            onChange={(event) => {
              const value = event.currentTarget.value;
              props.onPick(value === LATEST ? null : Number(value));
            }}
          >
            <option value={LATEST}>
              {props.prompts.length === 0 ? "Nothing remembered yet" : "Most recent"}
            </option>
            {promptLabels(props.prompts).map((text, at) => (
              <option key={props.prompts[at].id} value={String(props.prompts[at].id)}>
                {text}
              </option>
            ))}
          </select>
        </label>
        <label class="forget-after">
          <span class="setting-label">Forget values after</span>
          <input
            type="number"
            class="forget-after-input"
            min={1}
            max={1440}
            step={1}
            value={props.forgetAfter}
            onChange={(event) => props.onForgetAfter(event.currentTarget.value)}
            // A value out of range is not taken; show the one in force again.
            onBlur={(event) => (event.currentTarget.value = String(props.forgetAfter))}
          />
          <span>minutes idle</span>
        </label>
        <button type="button" class="small-button forget-button" onClick={props.onForget}>
          Forget values
        </button>
        {props.forgetStatus && <span class="forget-status">{props.forgetStatus}</span>}
      </div>

      <div class="columns">
        <div class="column">
          <div class="caption-row">
            <label class="caption" for="assistant-answer">
              Assistant's Answer
            </label>
          </div>
          <textarea
            id="assistant-answer"
            class="raw-prompt assistant-answer"
            spellcheck={false}
            value={props.answer}
            onInput={(event) => props.onAnswer(event.currentTarget.value)}
          />
        </div>
        <div class="column">
          <div class="caption-row">
            <span class="caption">Restored Text</span>
            <button
              type="button"
              class="small-button copy-button"
              disabled={!result || props.pending}
              onClick={props.onCopy}
            >
              Copy Restored Text
            </button>
          </div>
          <div
            class={props.pending ? "sanitized-output restored-output is-stale" : "sanitized-output restored-output"}
            aria-live="polite"
            aria-busy={props.pending}
          >
            {segments.map((segment, index) =>
              segment.kind === "text" ? (
                segment.text
              ) : (
                <mark
                  key={index}
                  class={`placeholder-${segment.kind}`}
                  title={
                    segment.kind === "unknown"
                      ? "Not a placeholder quillet remembers: left as it is"
                      : segment.kind === "altered"
                        ? "A remembered placeholder changed on the way: write it as quillet did to restore it"
                        : "Remembered prompts disagree on this value: pick one prompt above"
                  }
                >
                  {segment.text}
                </mark>
              ),
            )}
          </div>
          {props.copyStatus && <div class="copy-status">{props.copyStatus}</div>}
        </div>
      </div>

      <div class="restore-summary" role="status">
        {result ? restoreSummary(result) : ""}
      </div>
    </section>
  );
}
