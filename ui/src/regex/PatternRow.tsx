import { toggleFlag } from "./builder";

const FLAG_BUTTONS: [string, string][] = [
  ["i", "Case-insensitive"],
  ["m", "Multiline — ^ and $ match line boundaries"],
  ["s", "Dot matches newline too"],
];

interface PatternRowProps {
  pattern: string;
  flags: string;
  /** The pattern's compile error; it turns the field's border red. */
  error: string | null;
  onPattern(pattern: string): void;
  onFlags(flags: string): void;
}

/** "/ pattern /" and the three flag buttons. */
export function PatternRow({ pattern, flags, error, onPattern, onFlags }: PatternRowProps) {
  return (
    <div class="regex-pattern-row">
      <span class="regex-slash">/</span>
      <input
        id="regex-pattern"
        class={error !== null ? "regex-input regex-pattern has-error" : "regex-input regex-pattern"}
        aria-label="Pattern"
        value={pattern}
        placeholder="Your regex, e.g. [A-Z]{2,6}-\d{3,6}"
        spellcheck={false}
        autocomplete="off"
        onInput={(event) => onPattern(event.currentTarget.value)}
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
            onClick={() => onFlags(toggleFlag(flags, letter))}
          >
            {letter}
          </button>
        ))}
      </div>
    </div>
  );
}
