import type { ComponentChildren } from "preact";

interface DisclosureProps {
  title: string;
  /** Open at first; the user may fold it afterwards. */
  open?: boolean;
  class?: string;
  /** Told when the user folds or unfolds it. */
  onToggle?(open: boolean): void;
  children: ComponentChildren;
}

export function Disclosure({ title, open = true, class: extra, onToggle, children }: DisclosureProps) {
  return (
    <details
      class={extra ? `disclosure ${extra}` : "disclosure"}
      open={open}
      onToggle={(event) => onToggle?.((event.currentTarget as HTMLDetailsElement).open)}
    >
      <summary class="disclosure-title">{title}</summary>
      <div class="disclosure-body">{children}</div>
    </details>
  );
}
