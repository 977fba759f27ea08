// The global shortcut: bound at start with what the user chose before (or
// the default where it can't take paste from terminals, else a question),
// and changed from the clipboard strip.
import { useEffect, useState } from "preact/hooks";
import { setShortcut, shortcutStatus, type ShortcutStatus } from "../bridge";
import { askReason, shortcutLine, SHORTCUT_OFF, startAction, type ShortcutLine } from "../shortcut";
import { pageStorage, readShortcut, writeShortcut, type ShortcutChoice } from "../storage";

export interface Shortcut {
  /** The key in force and what to say about it. */
  line: ShortcutLine;
  choice: ShortcutChoice;
  /** Why the user is asked to choose a key, or null when nothing is asked. */
  ask: string | null;
  choose(choice: string): Promise<void>;
}

export function useShortcut(): Shortcut {
  const [choice, setChoice] = useState<ShortcutChoice>(() => readShortcut(pageStorage()));
  const [state, setState] = useState<ShortcutStatus | null>(null);
  const [ask, setAsk] = useState<string | null>(null);

  // The shell binds no key until told which one the user chose.
  useEffect(() => {
    (async () => {
      try {
        const support = await shortcutStatus();
        const action = startAction(choice, support);
        if (action.kind === "ask") {
          setAsk(askReason(support));
          setState(await setShortcut(null));
          return;
        }
        if (action.remember && action.shortcut !== null) {
          writeShortcut(pageStorage(), action.shortcut);
          setChoice(action.shortcut);
        }
        setState(await setShortcut(action.shortcut));
      } catch {
        // Without the shell there is no shortcut to speak of.
      }
    })();
  }, []);

  async function choose(chosen: string) {
    writeShortcut(pageStorage(), chosen);
    setChoice(chosen);
    setAsk(null);
    try {
      setState(await setShortcut(chosen === SHORTCUT_OFF ? null : chosen));
    } catch (reason) {
      setState({ shortcut: null, via: "none", handsOn: false, problem: String(reason) });
    }
  }

  return { line: shortcutLine(state, choice), choice, ask, choose };
}
