import type { CustomPattern } from "./bridge";

export interface RegexBuilderProps {
  /** The stored list every scan carries; saving here changes what is found everywhere. */
  patterns: CustomPattern[];
  onPatternsChange(patterns: CustomPattern[]): void;
}

// The view's own scroll container; the builder itself goes inside it.
export function RegexBuilderView(_props: RegexBuilderProps) {
  return <section class="view regex-view" aria-label="Regex Builder" />;
}
