// Sanitize as the user types: one scan after a short pause, the newest
// answer only. A large text is scanned only on request; until then the
// result shown is out of date.
import { useEffect, useMemo, useRef, useState } from "preact/hooks";
import { invoke, type SanitizeResult } from "../bridge";
import { sanitizeArgs, type ScanSettings } from "../actions";
import { LARGE_TEXT_CHARS, SANITIZE_DELAY_MS } from "../config";
import { LiveSanitizer } from "../live";

export interface LiveSanitize {
  result: SanitizeResult | null;
  scanning: boolean;
  /** The result shown is not for the text and settings shown. */
  stale: boolean;
  /** The text's length while it is too large to scan on every keystroke, else null. */
  largeText: number | null;
  scanNow(): void;
}

export function useLiveSanitize(text: string, settings: ScanSettings): LiveSanitize {
  const { sensitivity, mode, customPatterns } = settings;
  const [result, setResult] = useState<SanitizeResult | null>(null);
  const [scanning, setScanning] = useState(false);
  const large = text.length > LARGE_TEXT_CHARS;
  const [largeStale, setLargeStale] = useState(false);
  const requestedText = useRef<string | null>(null);
  const currentText = useRef(text);
  currentText.current = text;

  const live = useMemo(
    () =>
      new LiveSanitizer({
        delayMs: SANITIZE_DELAY_MS,
        sanitize: (args) => invoke("sanitize_text", args),
        onResult: (answer) => {
          setResult(answer);
          if (requestedText.current !== null && requestedText.current === currentText.current) setLargeStale(false);
        },
        onScanning: setScanning,
      }),
    [],
  );

  useEffect(() => {
    if (large) {
      live.pause();
      requestedText.current = null;
      setLargeStale(true);
      return;
    }
    setLargeStale(false);
    live.request(sanitizeArgs(text, { sensitivity, mode, customPatterns }));
  }, [live, text, sensitivity, mode, customPatterns, large]);

  useEffect(() => () => live.cancel(), [live]);

  function scanNow() {
    requestedText.current = text;
    live.runNow(sanitizeArgs(text, { sensitivity, mode, customPatterns }));
  }

  return { result, scanning, stale: scanning || largeStale, largeText: large ? text.length : null, scanNow };
}
