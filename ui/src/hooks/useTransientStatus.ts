// A status text that may clear itself after a while. Every new text takes
// over: an earlier clearing timer is cancelled, so it can never wipe a newer
// text early, and the timer goes away with the component.
import { useCallback, useEffect, useRef, useState } from "preact/hooks";

export interface TransientStatus {
  text: string;
  /** Shows `text`; with `lifetimeMs` it clears that long after this call, otherwise it stays. */
  show(text: string, lifetimeMs?: number): void;
  clear(): void;
}

export function useTransientStatus(): TransientStatus {
  const [text, setText] = useState("");
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);

  const cancel = useCallback(() => {
    if (timer.current !== null) clearTimeout(timer.current);
    timer.current = null;
  }, []);

  const show = useCallback(
    (next: string, lifetimeMs?: number) => {
      cancel();
      setText(next);
      if (lifetimeMs !== undefined) {
        timer.current = setTimeout(() => {
          timer.current = null;
          setText("");
        }, lifetimeMs);
      }
    },
    [cancel],
  );

  const clear = useCallback(() => show(""), [show]);

  useEffect(() => cancel, [cancel]);

  return { text, show, clear };
}
