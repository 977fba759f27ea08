import { riskBand } from "./risk";
import { sensitivityLevel } from "./sensitivity";
import type { Theme } from "./storage";

export type View = "sanitize" | "restore" | "regex" | "help";

const VIEWS: ReadonlyArray<[View, string]> = [
  ["sanitize", "Sanitize"],
  ["restore", "Restore"],
  ["regex", "Regex Builder"],
  ["help", "Help"],
];

interface HeaderProps {
  view: View;
  onView(view: View): void;
  /** The Leak Score to show; the badges only appear on the Sanitize view. */
  score: number;
  /** The sensitivity the score was measured at. */
  sensitivity: number;
  theme: Theme;
  onToggleTheme(): void;
}

export function Header({ view, onView, score, sensitivity, theme, onToggleTheme }: HeaderProps) {
  const band = riskBand(score);
  // Off Sanitize the badges keep their place, unseen, so the navigation doesn't move.
  const shown = view === "sanitize";
  return (
    <header class="frame-header">
      <div class="brand">
        <div class="logo">QuilLET</div>
        <div class="tagline">
          Keep the Intelligence. Lose the Leak. — everything below runs locally, nothing leaves this machine.
        </div>
      </div>
      <div class="header-controls">
        <nav class="nav" aria-label="Views">
          {VIEWS.map(([id, label]) => (
            <button
              key={id}
              type="button"
              class={id === view ? "nav-button is-active" : "nav-button"}
              aria-current={id === view ? "page" : undefined}
              data-view={id}
              onClick={() => onView(id)}
            >
              {label}
            </button>
          ))}
        </nav>
        <div class={shown ? "badges" : "badges is-reserved"} aria-hidden={shown ? undefined : true}>
          <div
            class={`badge tone-${band.tone}`}
            data-badge={shown ? "score" : undefined}
            title={`Measured at sensitivity ${sensitivity}: only what this level looks for is counted`}
          >
            <span class="badge-label">
              Leak Score<span class="badge-level"> · {sensitivityLevel(sensitivity)}</span>
            </span>
            <span class="badge-value">{score}</span>
          </div>
          <div class={`badge tone-${band.tone}`} data-badge={shown ? "risk" : undefined}>
            <span class="badge-label">Risk</span>
            <span class="badge-value">{band.label}</span>
          </div>
        </div>
        <button type="button" class="theme-button" title="Toggle light / dark theme" onClick={onToggleTheme}>
          {theme === "dark" ? "☀ Light" : "☾ Dark"}
        </button>
      </div>
    </header>
  );
}
