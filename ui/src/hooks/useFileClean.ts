// Clean a File: the dialog, the clean itself with its progress, cancelling,
// and opening the copy. One clean at a time: the backend reports the
// progress of one.
import { useRef, useState } from "preact/hooks";
import { openPath, revealItem } from "../bridge";
import { cancelFileClean, cleanFile, type Calls, type ScanSettings } from "../actions";
import { FILE_ESTIMATE_AFTER_MS, FILE_PROGRESS_POLL_MS } from "../config";
import { fileName, progressUnit, watchFileProgress } from "../fileProgress";
import { CANCELLING_FILE } from "../messages";
import { useCopyOpener, type OpenProblem } from "./useCopyOpener";
import { useTransientStatus } from "./useTransientStatus";

export interface FileClean {
  status: string;
  /** The written copy, when there is one to open. */
  outputPath: string | null;
  running: boolean;
  /** Pages or parts done of the total; null without a total. */
  bar: { done: number; total: number } | null;
  openProblem: OpenProblem | null;
  pick(): Promise<void>;
  cancel(): void;
  open(path: string): void;
  reveal(path: string): void;
}

export function useFileClean(calls: Calls, settings: ScanSettings): FileClean {
  const status = useTransientStatus();
  const [outputPath, setOutputPath] = useState<string | null>(null);
  const [running, setRunning] = useState(false);
  const [bar, setBar] = useState<{ done: number; total: number } | null>(null);
  const opener = useCopyOpener(openPath, revealItem);
  const busy = useRef(false);
  const cancelAsked = useRef(false);

  async function pick() {
    if (busy.current) return;
    busy.current = true;
    let stopWatching: () => void = () => undefined;
    try {
      const outcome = await cleanFile(calls, settings, (path) => {
        cancelAsked.current = false;
        status.show(`Cleaning ${fileName(path)}…`);
        setOutputPath(null);
        opener.clear();
        setBar(null);
        setRunning(true);
        stopWatching = watchFileProgress(calls, {
          unit: progressUnit(path),
          name: fileName(path),
          intervalMs: FILE_PROGRESS_POLL_MS,
          estimateAfterMs: FILE_ESTIMATE_AFTER_MS,
          onProgress: (progress) => {
            if (cancelAsked.current) return;
            status.show(progress.text);
            setBar(progress.total > 0 ? { done: progress.done, total: progress.total } : null);
          },
        });
      });
      if (!outcome) return;
      status.show(outcome.status);
      setOutputPath(outcome.outputPath);
    } finally {
      // Runs in the same turn as the outcome above, so no late poll can overwrite it.
      stopWatching();
      busy.current = false;
      setRunning(false);
      setBar(null);
    }
  }

  function cancel() {
    cancelAsked.current = true;
    status.show(CANCELLING_FILE);
    void cancelFileClean(calls);
  }

  return {
    status: status.text,
    outputPath,
    running,
    bar,
    openProblem: opener.problem,
    pick,
    cancel,
    open: (path) => void opener.open(path),
    reveal: (path) => void opener.reveal(path),
  };
}
