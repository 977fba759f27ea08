import type { ComponentChildren } from "preact";

interface DisclosureProps {
  title: string;
  /** Open at first; the user may fold it afterwards. */
  open?: boolean;
  class?: string;
  children: ComponentChildren;
}

export function Disclosure({ title, open = true, class: extra, children }: DisclosureProps) {
  return (
    <details class={extra ? `disclosure ${extra}` : "disclosure"} open={open}>
      <summary class="disclosure-title">{title}</summary>
      <div class="disclosure-body">{children}</div>
    </details>
  );
}
