// The Restore view's state, kept above the views so that switching views
// loses nothing: the pasted answer, the prompt picked, the last restore and
// the list of remembered prompts. Restoring follows the answer as it is
// typed, one call after a short pause.
import { useCallback, useEffect, useRef, useState } from "preact/hooks";
import type { Calls } from "../actions";
import { chosenPrompt, type RememberedPrompt, type RestoreResult } from "../restore";

export const RESTORE_DELAY_MS = 200;
export const EXPIRY_CHECK_MS = 30_000;

export interface RestoreState {
  answer: string;
  setAnswer(answer: string): void;
  /** The prompt picked in the list; null follows the most recent. */
  picked: number | null;
  setPicked(id: number | null): void;
  prompts: RememberedPrompt[];
  result: RestoreResult | null;
  /** A restore for the answer and pick shown is still on its way. */
  pending: boolean;
  refreshPrompts(): Promise<void>;
  forget(): Promise<void>;
}

export function useRestore(calls: Pick<Calls, "invoke">, active: boolean): RestoreState {
  const [answer, setAnswer] = useState("");
  const [picked, setPicked] = useState<number | null>(null);
  const [prompts, setPrompts] = useState<RememberedPrompt[]>([]);
  const [result, setResult] = useState<RestoreResult | null>(null);
  const [pending, setPending] = useState(false);
  const latest = useRef(0);
  const remembered = useRef(0);

  // What was restored holds the values, and the answer it came from goes
  // with it: once the values are forgotten (by the user or after the idle
  // time) neither stays on screen or in the page's memory.
  const dropRestored = useCallback(() => {
    latest.current += 1;
    setAnswer("");
    setResult(null);
    setPending(false);
  }, []);

  const refreshPrompts = useCallback(async () => {
    let listed: RememberedPrompt[] = [];
    try {
      listed = (await calls.invoke("list_remembered_prompts", {})).prompts;
    } catch {
      /* nothing listed */
    }
    setPrompts(listed);
    if (remembered.current > 0 && listed.length === 0) dropRestored();
    remembered.current = listed.length;
  }, [calls, dropRestored]);

  const restore = useCallback(
    async (text: string, chosen: number | null) => {
      const call = ++latest.current;
      try {
        const answered = await calls.invoke("restore_text", { text, promptId: chosen });
        if (call === latest.current) setResult(answered);
      } catch {
        if (call === latest.current) setResult(null);
      } finally {
        if (call === latest.current) setPending(false);
      }
      // Values may have been forgotten while idle; the list follows.
      await refreshPrompts();
    },
    [calls, refreshPrompts],
  );

  const chosen = chosenPrompt(picked, prompts);

  useEffect(() => {
    if (!active) return;
    // An empty answer has nothing to restore; asking would only count as use and keep the values longer.
    if (answer === "") {
      latest.current += 1;
      setResult(null);
      setPending(false);
      return;
    }
    setPending(true);
    const timer = setTimeout(() => void restore(answer, chosen), RESTORE_DELAY_MS);
    return () => clearTimeout(timer);
  }, [active, answer, chosen, restore]);

  useEffect(() => {
    if (active) void refreshPrompts();
  }, [active, refreshPrompts]);

  // The values may go while nothing here asks (the idle time runs out in
  // the background): while something restored is held, the list is looked
  // at now and then. Listing doesn't count as use.
  const holding = answer !== "" || result !== null;
  useEffect(() => {
    if (!holding) return;
    const timer = setInterval(() => void refreshPrompts(), EXPIRY_CHECK_MS);
    return () => clearInterval(timer);
  }, [holding, refreshPrompts]);

  const forget = useCallback(async () => {
    try {
      await calls.invoke("forget_values", {});
    } catch {
      /* the list below shows what is still remembered */
    }
    setPicked(null);
    dropRestored();
    await refreshPrompts();
  }, [calls, dropRestored, refreshPrompts]);

  return { answer, setAnswer, picked: chosen, setPicked, prompts, result, pending, refreshPrompts, forget };
}
