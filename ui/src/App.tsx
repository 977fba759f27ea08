import { useEffect, useLayoutEffect, useMemo, useRef, useState } from "preact/hooks";
import {
  invoke,
  openFileDialog,
  openPath,
  hideNotice,
  openUrl,
  revealItem,
  setShortcut,
  shortcutStatus,
  type CustomPattern,
  type RedactionMode,
  type SanitizeResult,
  type ShortcutStatus,
  type UpdateCheckResult,
} from "./bridge";
import {
  cancelFileClean,
  checkForUpdate,
  cleanClipboard,
  cleanFile,
  rememberArgs,
  sanitizeArgs,
  type Calls,
} from "./actions";
import {
  CLIPBOARD_STATUS_MS,
  COPY_STATUS_MS,
  DEFAULT_SENSITIVITY,
  FILE_ESTIMATE_AFTER_MS,
  FILE_PROGRESS_POLL_MS,
  LARGE_TEXT_CHARS,
  SAMPLE_PROMPT,
  SANITIZE_DELAY_MS,
  UPDATE_HOST,
} from "./config";
import { Header, type View } from "./Header";
import { fileName, progressUnit, watchFileProgress } from "./fileProgress";
import { HelpView } from "./HelpView";
import { useTransientStatus } from "./hooks/useTransientStatus";
import { LiveSanitizer } from "./live";
import { copyText } from "./clipboard";
import { useRestore } from "./hooks/useRestore";
import { useCopyOpener } from "./hooks/useCopyOpener";
import { CANCELLING_FILE, COPIED, COPIED_RESTORED, FORGOT_VALUES, SCANNING_CLIPBOARD, updateChecking } from "./messages";
import { parseForgetAfter } from "./restore";
import { RestoreView } from "./RestoreView";
import { RegexBuilderView } from "./RegexBuilderView";
import { shownScore } from "./risk";
import { SanitizeView } from "./SanitizeView";
import { askReason, shortcutLine, SHORTCUT_OFF, startAction } from "./shortcut";
import {
  pageStorage,
  readCustomPatterns,
  readForgetAfter,
  readShortcut,
  readTheme,
  takeHideNotice,
  writeCustomPatterns,
  writeForgetAfter,
  writeShortcut,
  writeTheme,
  type ShortcutChoice,
  type Theme,
} from "./storage";
import { ClipboardStrip, FileStrip, UpdateStrip } from "./Strips";

const calls: Calls = { invoke, openFileDialog };

// Opening is best effort: the shell refuses what it may not open, and there
// is nothing useful to tell the user about that here.
function ignoreFailure(promise: Promise<unknown>): void {
  promise.catch(() => undefined);
}

export function App() {
  const [view, setView] = useState<View>("sanitize");
  const [theme, setTheme] = useState<Theme>(() => readTheme(pageStorage()));
  const [text, setText] = useState(SAMPLE_PROMPT);
  const [sensitivity, setSensitivity] = useState(DEFAULT_SENSITIVITY);
  const [mode, setMode] = useState<RedactionMode>("mask");
  const [customPatterns, setCustomPatterns] = useState<CustomPattern[]>(() => readCustomPatterns(pageStorage()));
  const [result, setResult] = useState<SanitizeResult | null>(null);
  const [scanning, setScanning] = useState(false);
  const copyStatus = useTransientStatus();
  const clipboardStatus = useTransientStatus();
  const fileStatus = useTransientStatus();
  const [cleanedPath, setCleanedPath] = useState<string | null>(null);
  const copyOpener = useCopyOpener(openPath, revealItem);
  // One clean at a time: the backend reports the progress of one.
  const [fileRunning, setFileRunning] = useState(false);
  // The clean's pages or parts done of the total, for the bar; null without a total.
  const [fileBar, setFileBar] = useState<{ done: number; total: number } | null>(null);
  const fileBusy = useRef(false);
  const cancelAsked = useRef(false);
  const updateStatus = useTransientStatus();
  const [updateResult, setUpdateResult] = useState<UpdateCheckResult | null>(null);
  const [updateRunning, setUpdateRunning] = useState(false);
  const [shortcutChoice, setShortcutChoice] = useState<ShortcutChoice>(() => readShortcut(pageStorage()));
  const [shortcutState, setShortcutState] = useState<ShortcutStatus | null>(null);
  const [askShortcut, setAskShortcut] = useState<string | null>(null);
  const [clipboardFailed, setClipboardFailed] = useState(false);
  const [forgetAfter, setForgetAfter] = useState(() => readForgetAfter(pageStorage()));
  const restore = useRestore(calls, view === "restore");
  const restoreCopyStatus = useTransientStatus();
  const forgetStatus = useTransientStatus();

  // A large text is scanned only on request; until then the result shown is out of date.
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

  useEffect(() => writeCustomPatterns(pageStorage(), customPatterns), [customPatterns]);

  useLayoutEffect(() => {
    document.documentElement.setAttribute("data-theme", theme);
    writeTheme(pageStorage(), theme);
  }, [theme]);

  // Remembered values are forgotten after this long without use; the backend keeps the time.
  useEffect(() => {
    writeForgetAfter(pageStorage(), forgetAfter);
    ignoreFailure(invoke("set_forget_after", { minutes: forgetAfter }));
  }, [forgetAfter]);

  // The tray and the global shortcut clean with whatever was chosen here last.
  useEffect(() => ignoreFailure(invoke("remember_settings", rememberArgs({ sensitivity, mode }))), [sensitivity, mode]);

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

  function scanNow() {
    requestedText.current = text;
    live.runNow(sanitizeArgs(text, { sensitivity, mode, customPatterns }));
  }
  useEffect(() => () => live.cancel(), [live]);

  // The shell binds no key until told which one the user chose; the first
  // start takes the default only where it can't take paste from terminals.
  useEffect(() => {
    (async () => {
      try {
        const support = await shortcutStatus();
        const action = startAction(shortcutChoice, support);
        if (action.kind === "ask") {
          setAskShortcut(askReason(support));
          setShortcutState(await setShortcut(null));
          return;
        }
        if (action.remember && action.shortcut !== null) {
          writeShortcut(pageStorage(), action.shortcut);
          setShortcutChoice(action.shortcut);
        }
        setShortcutState(await setShortcut(action.shortcut));
      } catch {
        // Without the shell there is no shortcut to speak of.
      }
    })();
  }, []);

  // The window hides rather than closes; the first time, say where quillet went.
  useEffect(() => {
    const onVisibility = () => {
      if (document.visibilityState === "hidden" && takeHideNotice(pageStorage())) ignoreFailure(hideNotice());
    };
    document.addEventListener("visibilitychange", onVisibility);
    return () => document.removeEventListener("visibilitychange", onVisibility);
  }, []);

  async function chooseShortcut(choice: string) {
    writeShortcut(pageStorage(), choice);
    setShortcutChoice(choice);
    setAskShortcut(null);
    try {
      setShortcutState(await setShortcut(choice === SHORTCUT_OFF ? null : choice));
    } catch (reason) {
      setShortcutState({ shortcut: null, via: "none", handsOn: false, problem: String(reason) });
    }
  }

  const shortcut = shortcutLine(shortcutState, shortcutChoice);
  const settings = { sensitivity, mode, customPatterns };

  // The prompt is cleaned once more as it is copied, this time remembering
  // its placeholders for Restore; live typing never remembers anything.
  async function copySafePrompt() {
    if (!result) return;
    const remembered = invoke("remember_prompt", sanitizeArgs(text, settings)).then((answer) => answer.sanitized);
    try {
      await copyText(remembered);
    } catch {
      return;
    }
    copyStatus.show(COPIED, COPY_STATUS_MS);
  }

  async function copyRestored() {
    if (!restore.result) return;
    try {
      await copyText(Promise.resolve(restore.result.restored));
    } catch {
      return;
    }
    restoreCopyStatus.show(COPIED_RESTORED, COPY_STATUS_MS);
  }

  async function forgetValues() {
    await restore.forget();
    forgetStatus.show(FORGOT_VALUES, COPY_STATUS_MS);
  }

  function chooseForgetAfter(raw: string) {
    const minutes = parseForgetAfter(raw);
    if (minutes !== null) setForgetAfter(minutes);
  }

  async function cleanClipboardNow() {
    setClipboardFailed(false);
    clipboardStatus.show(SCANNING_CLIPBOARD);
    const outcome = await cleanClipboard(calls, settings);
    setClipboardFailed(outcome.failed);
    clipboardStatus.show(outcome.status, CLIPBOARD_STATUS_MS);
  }

  async function cleanAFile() {
    if (fileBusy.current) return;
    fileBusy.current = true;
    let stopWatching: () => void = () => undefined;
    try {
      const outcome = await cleanFile(calls, settings, (path) => {
        cancelAsked.current = false;
        fileStatus.show(`Cleaning ${fileName(path)}…`);
        setCleanedPath(null);
        copyOpener.clear();
        setFileBar(null);
        setFileRunning(true);
        stopWatching = watchFileProgress(calls, {
          unit: progressUnit(path),
          name: fileName(path),
          intervalMs: FILE_PROGRESS_POLL_MS,
          estimateAfterMs: FILE_ESTIMATE_AFTER_MS,
          onProgress: (progress) => {
            if (cancelAsked.current) return;
            fileStatus.show(progress.text);
            setFileBar(progress.total > 0 ? { done: progress.done, total: progress.total } : null);
          },
        });
      });
      if (!outcome) return;
      fileStatus.show(outcome.status);
      setCleanedPath(outcome.outputPath);
    } finally {
      // Runs in the same turn as the outcome above, so no late poll can overwrite it.
      stopWatching();
      fileBusy.current = false;
      setFileRunning(false);
      setFileBar(null);
    }
  }

  function cancelCleaning() {
    cancelAsked.current = true;
    fileStatus.show(CANCELLING_FILE);
    void cancelFileClean(calls);
  }

  async function checkUpdates() {
    setUpdateRunning(true);
    updateStatus.show(updateChecking(UPDATE_HOST));
    const outcome = await checkForUpdate(calls);
    setUpdateResult(outcome.result);
    updateStatus.show(outcome.status);
    setUpdateRunning(false);
  }

  return (
    <div class="frame">
      <Header
        view={view}
        onView={setView}
        score={shownScore(result)}
        sensitivity={sensitivity}
        theme={theme}
        onToggleTheme={() => setTheme(theme === "dark" ? "light" : "dark")}
      />
      {view === "regex" && (
        <RegexBuilderView
          patterns={customPatterns}
          onPatternsChange={setCustomPatterns}
          onBack={() => setView("sanitize")}
        />
      )}
      {view === "restore" && (
        <RestoreView
          answer={restore.answer}
          onAnswer={restore.setAnswer}
          prompts={restore.prompts}
          picked={restore.picked}
          onPick={restore.setPicked}
          result={restore.result}
          pending={restore.pending}
          copyStatus={restoreCopyStatus.text}
          onCopy={copyRestored}
          forgetAfter={forgetAfter}
          onForgetAfter={chooseForgetAfter}
          forgetStatus={forgetStatus.text}
          onForget={forgetValues}
        />
      )}
      {view === "help" && <HelpView shortcut={shortcut.shortcut} updateHost={UPDATE_HOST} forgetAfter={forgetAfter} onView={setView} />}
      {view === "sanitize" && (
        <SanitizeView
          text={text}
          onText={setText}
          sensitivity={sensitivity}
          onSensitivity={setSensitivity}
          mode={mode}
          onMode={setMode}
          patternCount={customPatterns.length}
          onManagePatterns={() => setView("regex")}
          result={result}
          scanning={scanning}
          stale={scanning || largeStale}
          largeText={large ? text.length : null}
          onScanNow={scanNow}
          onCleanAsFile={cleanAFile}
          copyStatus={copyStatus.text}
          onCopy={copySafePrompt}
          above={
            <ClipboardStrip
              shortcut={shortcut}
              choice={shortcutChoice}
              ask={askShortcut}
              status={clipboardStatus.text}
              failed={clipboardFailed}
              onClean={cleanClipboardNow}
              onChoose={chooseShortcut}
            />
          }
          below={
            <>
              <FileStrip
                status={fileStatus.text}
                outputPath={cleanedPath}
                running={fileRunning}
                bar={fileBar}
                onPick={cleanAFile}
                onCancel={cancelCleaning}
                onOpen={(path) => void copyOpener.open(path)}
                onReveal={(path) => void copyOpener.reveal(path)}
                openProblem={copyOpener.problem}
              />
              <UpdateStrip
                status={updateStatus.text}
                running={updateRunning}
                result={updateResult}
                onCheck={checkUpdates}
                onDownload={(url) => ignoreFailure(openUrl(url))}
              />
            </>
          }
        />
      )}
      <footer class="frame-footer">
        Pattern matching can miss sensitive data and flag harmless text, so review what you share — see the{" "}
        <button type="button" class="link-button" onClick={() => setView("help")}>
          Full disclaimer
        </button>
        .
      </footer>
    </div>
  );
}
