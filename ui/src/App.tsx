import { useEffect, useLayoutEffect, useState } from "preact/hooks";
import {
  invoke,
  openFileDialog,
  hideNotice,
  openUrl,
  type CustomPattern,
  type RedactionMode,
} from "./bridge";
import {
  cleanClipboard,
  rememberArgs,
  sanitizeArgs,
  type Calls,
} from "./actions";
import {
  CLIPBOARD_STATUS_MS,
  COPY_STATUS_MS,
  DEFAULT_SENSITIVITY,
  SAMPLE_PROMPT,
  UPDATE_HOST,
} from "./config";
import { Header, type View } from "./Header";
import { HelpView } from "./HelpView";
import { useTransientStatus } from "./hooks/useTransientStatus";
import { copyText } from "./clipboard";
import { useFileClean } from "./hooks/useFileClean";
import { useLiveSanitize } from "./hooks/useLiveSanitize";
import { useRestore } from "./hooks/useRestore";
import { useShortcut } from "./hooks/useShortcut";
import { useUpdateCheck } from "./hooks/useUpdateCheck";
import { COPIED, COPIED_RESTORED, FORGOT_VALUES, SCANNING_CLIPBOARD } from "./messages";
import { parseForgetAfter } from "./restore";
import { RestoreView } from "./RestoreView";
import { RegexBuilderView } from "./RegexBuilderView";
import { shownScore } from "./risk";
import { SanitizeView } from "./SanitizeView";
import {
  pageStorage,
  readCustomPatterns,
  readForgetAfter,
  readTheme,
  takeHideNotice,
  writeCustomPatterns,
  writeForgetAfter,
  writeTheme,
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
  const copyStatus = useTransientStatus();
  const clipboardStatus = useTransientStatus();
  const [clipboardFailed, setClipboardFailed] = useState(false);
  const [forgetAfter, setForgetAfter] = useState(() => readForgetAfter(pageStorage()));
  const settings = { sensitivity, mode, customPatterns };
  const sanitized = useLiveSanitize(text, settings);
  const result = sanitized.result;
  const restore = useRestore(calls, view === "restore");
  const shortcut = useShortcut();
  const restoreCopyStatus = useTransientStatus();
  const forgetStatus = useTransientStatus();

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


  // The window hides rather than closes; the first time, say where quillet went.
  useEffect(() => {
    const onVisibility = () => {
      if (document.visibilityState === "hidden" && takeHideNotice(pageStorage())) ignoreFailure(hideNotice());
    };
    document.addEventListener("visibilitychange", onVisibility);
    return () => document.removeEventListener("visibilitychange", onVisibility);
  }, []);

  const file = useFileClean(calls, settings);
  const update = useUpdateCheck(calls);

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
      {view === "help" && <HelpView shortcut={shortcut.line.shortcut} updateHost={UPDATE_HOST} forgetAfter={forgetAfter} onView={setView} />}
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
          scanning={sanitized.scanning}
          stale={sanitized.stale}
          largeText={sanitized.largeText}
          onScanNow={sanitized.scanNow}
          onCleanAsFile={() => void file.pick()}
          copyStatus={copyStatus.text}
          onCopy={copySafePrompt}
          above={
            <ClipboardStrip
              shortcut={shortcut.line}
              choice={shortcut.choice}
              ask={shortcut.ask}
              status={clipboardStatus.text}
              failed={clipboardFailed}
              onClean={cleanClipboardNow}
              onChoose={(choice) => void shortcut.choose(choice)}
            />
          }
          below={
            <>
              <FileStrip
                status={file.status}
                outputPath={file.outputPath}
                running={file.running}
                bar={file.bar}
                onPick={() => void file.pick()}
                onCancel={file.cancel}
                onOpen={file.open}
                onReveal={file.reveal}
                openProblem={file.openProblem}
              />
              <UpdateStrip
                status={update.status}
                running={update.running}
                result={update.result}
                onCheck={() => void update.check()}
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
