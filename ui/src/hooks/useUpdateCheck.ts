// Check for Updates: runs only when asked, says where it is looking while
// it runs, and keeps the last answer for the Download button and the
// release notes.
import { useState } from "preact/hooks";
import type { UpdateCheckResult } from "../bridge";
import { checkForUpdate, type Calls } from "../actions";
import { UPDATE_HOST } from "../config";
import { updateChecking } from "../messages";
import { useTransientStatus } from "./useTransientStatus";

export interface UpdateCheck {
  status: string;
  running: boolean;
  result: UpdateCheckResult | null;
  check(): Promise<void>;
}

export function useUpdateCheck(calls: Calls): UpdateCheck {
  const status = useTransientStatus();
  const [result, setResult] = useState<UpdateCheckResult | null>(null);
  const [running, setRunning] = useState(false);

  async function check() {
    setRunning(true);
    status.show(updateChecking(UPDATE_HOST));
    const outcome = await checkForUpdate(calls);
    setResult(outcome.result);
    status.show(outcome.status);
    setRunning(false);
  }

  return { status: status.text, running, result, check };
}
