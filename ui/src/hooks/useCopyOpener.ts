// Open File and Show in Folder for the cleaned copy. The desktop may have no
// program for the copy's type, or no file manager: the failure is kept to
// be shown with the way on, never dropped.
import { useState } from "preact/hooks";
import { openFailed, revealFailed } from "../messages";

export interface OpenProblem {
  text: string;
  /** Show in Folder is the next step (Open File failed). */
  offerReveal: boolean;
}

export interface CopyOpener {
  problem: OpenProblem | null;
  open(path: string): Promise<void>;
  reveal(path: string): Promise<void>;
  /** A new copy: an old problem no longer applies. */
  clear(): void;
}

export function useCopyOpener(
  openPath: (path: string) => Promise<unknown>,
  revealItem: (path: string) => Promise<unknown>,
): CopyOpener {
  const [problem, setProblem] = useState<OpenProblem | null>(null);
  return {
    problem,
    async open(path) {
      setProblem(null);
      try {
        await openPath(path);
      } catch (reason) {
        setProblem({ text: openFailed(path, String(reason)), offerReveal: true });
      }
    },
    async reveal(path) {
      setProblem(null);
      try {
        await revealItem(path);
      } catch (reason) {
        setProblem({ text: revealFailed(String(reason)), offerReveal: false });
      }
    },
    clear: () => setProblem(null),
  };
}
