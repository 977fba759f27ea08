import type { ComponentChildren } from "preact";
import type { RedactionMode, SanitizeResult } from "./bridge";
import { chipText, findingChips } from "./findings";
import { customPatternLine, largeTextNote } from "./messages";
import { HIGH_FROM, MEDIUM_FROM, notCheckedAt, sensitivityLevel } from "./sensitivity";

const MODES: readonly RedactionMode[] = ["mask", "tokenize", "remove"];

/** The three modes are one Tab stop; arrow keys (and Home/End) move the choice, wrapping around. */
export function modeAfterKey(current: RedactionMode, key: string): RedactionMode | null {
  const at = MODES.indexOf(current);
  if (key === "ArrowRight" || key === "ArrowDown") return MODES[(at + 1) % MODES.length];
  if (key === "ArrowLeft" || key === "ArrowUp") return MODES[(at + MODES.length - 1) % MODES.length];
  if (key === "Home") return MODES[0];
  if (key === "End") return MODES[MODES.length - 1];
  return null;
}

interface SanitizeViewProps {
  text: string;
  onText(text: string): void;
  sensitivity: number;
  onSensitivity(value: number): void;
  mode: RedactionMode;
  onMode(mode: RedactionMode): void;
  patternCount: number;
  onManagePatterns(): void;
  result: SanitizeResult | null;
  scanning: boolean;
  /** The result shown is not for the text and settings shown: dimmed, and not copied. */
  stale: boolean;
  /** The length of a text too large to scan on every keystroke, else null. */
  largeText: number | null;
  onScanNow(): void;
  onCleanAsFile(): void;
  copyStatus: string;
  onCopy(): void;
  /** The strips above and below the text columns. */
  above: ComponentChildren;
  below: ComponentChildren;
}

export function SanitizeView(props: SanitizeViewProps) {
  const { result } = props;
  const chips = result ? findingChips(result.findings) : [];
  return (
    <section class="view sanitize-view" aria-label="Sanitize">
      {props.above}

      <div class="settings-row">
        <div class="sensitivity-block">
          <label class="sensitivity">
            <span class="setting-label">Sensitivity</span>
            <span class="sensitivity-track">
              <input
                type="range"
                min={0}
                max={100}
                step={1}
                value={props.sensitivity}
                aria-valuetext={`${props.sensitivity}, ${sensitivityLevel(props.sensitivity)}`}
                onInput={(event) => props.onSensitivity(Number(event.currentTarget.value))}
              />
              <span class="sensitivity-scale" aria-hidden="true">
                <span style={{ left: "0%" }}>Low</span>
                <span style={{ left: `${MEDIUM_FROM}%` }}>Medium</span>
                <span style={{ left: `${HIGH_FROM}%` }}>High</span>
              </span>
            </span>
            <span class="sensitivity-value">{props.sensitivity}</span>
          </label>
          <p class="sensitivity-note">{notCheckedAt(props.sensitivity)}</p>
        </div>
        <div class="mode-buttons" role="radiogroup" aria-label="Redaction mode" onKeyDown={(event) => {
          const next = modeAfterKey(props.mode, event.key);
          if (next === null) return;
          event.preventDefault();
          props.onMode(next);
          (event.currentTarget.querySelector(`[data-mode=${next}]`) as HTMLElement | null)?.focus();
        }}>
          {MODES.map((mode) => (
            <button
              key={mode}
              type="button"
              role="radio"
              class={mode === props.mode ? "mode-button is-active" : "mode-button"}
              aria-checked={mode === props.mode}
              tabIndex={mode === props.mode ? 0 : -1}
              data-mode={mode}
              onClick={() => props.onMode(mode)}
            >
              {mode.toUpperCase()}
            </button>
          ))}
        </div>
      </div>

      <div class="pattern-line">
        <span>{customPatternLine(props.patternCount)}</span>
        <button type="button" class="text-button" onClick={props.onManagePatterns}>
          Manage in Regex Builder →
        </button>
      </div>

      {result?.tokenKeyProblem && props.mode === "tokenize" && (
        <p class="token-key-note" role="status">
          {result.tokenKeyProblem}
        </p>
      )}

      {props.largeText !== null && (
        <div class="large-text" role="status">
          <span>{largeTextNote(props.largeText)}</span>
          <button type="button" class="small-button accent-button" onClick={props.onScanNow}>
            Scan now
          </button>
          <button type="button" class="small-button" onClick={props.onCleanAsFile}>
            Clean as a file
          </button>
        </div>
      )}

      <div class="columns">
        <div class="column">
          <div class="caption-row">
            <label class="caption" for="raw-prompt">
              Raw Prompt
            </label>
          </div>
          <textarea
            id="raw-prompt"
            class="raw-prompt"
            spellcheck={false}
            value={props.text}
            onInput={(event) => props.onText(event.currentTarget.value)}
          />
        </div>
        <div class="column">
          <div class="caption-row">
            <span class="caption">
              Sanitized Output {props.scanning && <span class="scanning">· scanning…</span>}
            </span>
            <button
              type="button"
              class="small-button copy-button"
              disabled={!result || props.stale}
              title={props.stale ? "The output is out of date until the scan finishes" : undefined}
              onClick={props.onCopy}
            >
              Copy Safe Prompt
            </button>
          </div>
          <div class={props.stale ? "sanitized-output is-stale" : "sanitized-output"} aria-live="polite" aria-busy={props.stale}>
            {result ? result.sanitized : ""}
          </div>
          {props.copyStatus && <div class="copy-status">{props.copyStatus}</div>}
        </div>
      </div>

      <div class="findings-row">
        {chips.length === 0 ? (
          <span class="no-leaks">No leaks found at this sensitivity.</span>
        ) : (
          chips.map((chip) => (
            <span key={chip.label} class="chip">
              {chipText(chip)}
            </span>
          ))
        )}
      </div>

      {props.below}
    </section>
  );
}
