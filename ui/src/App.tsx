import { useEffect, useLayoutEffect, useMemo, useState } from "preact/hooks";
import {
  invoke,
  openFileDialog,
  openPath,
  openUrl,
  type CustomPattern,
  type RedactionMode,
  type SanitizeResult,
  type UpdateCheckResult,
} from "./bridge";
import { checkForUpdate, cleanClipboard, cleanFile, rememberArgs, sanitizeArgs, type Calls } from "./actions";
import {
  CLIPBOARD_STATUS_MS,
  COPY_STATUS_MS,
  DEFAULT_SENSITIVITY,
  SAMPLE_PROMPT,
  SANITIZE_DELAY_MS,
  UPDATE_HOST,
} from "./config";
import { Header, type View } from "./Header";
import { HelpView } from "./HelpView";
import { useTransientStatus } from "./hooks/useTransientStatus";
import { LiveSanitizer } from "./live";
import { CLEANING_FILE, COPIED, SCANNING_CLIPBOARD, updateChecking } from "./messages";
import { shortcutLabel } from "./platform";
import { RegexBuilderView } from "./RegexBuilderView";
import { shownScore } from "./risk";
import { SanitizeView } from "./SanitizeView";
import { pageStorage, readCustomPatterns, readTheme, writeCustomPatterns, writeTheme, type Theme } from "./storage";
import { ClipboardStrip, FileStrip, UpdateStrip } from "./Strips";

const calls: Calls = { invoke, openFileDialog };
const SHORTCUT = shortcutLabel(globalThis.navigator?.userAgent ?? "");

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
  const updateStatus = useTransientStatus();
  const [updateResult, setUpdateResult] = useState<UpdateCheckResult | null>(null);
  const [updateRunning, setUpdateRunning] = useState(false);

  const live = useMemo(
    () =>
      new LiveSanitizer({
        delayMs: SANITIZE_DELAY_MS,
        sanitize: (args) => invoke("sanitize_text", args),
        onResult: setResult,
        onScanning: setScanning,
      }),
    [],
  );

  useEffect(() => writeCustomPatterns(pageStorage(), customPatterns), [customPatterns]);

  useLayoutEffect(() => {
    document.documentElement.setAttribute("data-theme", theme);
    writeTheme(pageStorage(), theme);
  }, [theme]);

  // The tray and the global shortcut clean with whatever was chosen here last.
  useEffect(() => ignoreFailure(invoke("remember_settings", rememberArgs({ sensitivity, mode }))), [sensitivity, mode]);

  useEffect(
    () => live.request(sanitizeArgs(text, { sensitivity, mode, customPatterns })),
    [live, text, sensitivity, mode, customPatterns],
  );
  useEffect(() => () => live.cancel(), [live]);

  const settings = { sensitivity, mode, customPatterns };

  async function copySafePrompt() {
    if (!result) return;
    try {
      await navigator.clipboard.writeText(result.sanitized);
    } catch {
      return;
    }
    copyStatus.show(COPIED, COPY_STATUS_MS);
  }

  async function cleanClipboardNow() {
    clipboardStatus.show(SCANNING_CLIPBOARD);
    clipboardStatus.show(await cleanClipboard(calls, settings), CLIPBOARD_STATUS_MS);
  }

  async function cleanAFile() {
    const outcome = await cleanFile(calls, settings, () => {
      fileStatus.show(CLEANING_FILE);
      setCleanedPath(null);
    });
    if (!outcome) return;
    fileStatus.show(outcome.status);
    setCleanedPath(outcome.outputPath);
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
      {view === "help" && <HelpView shortcut={SHORTCUT} updateHost={UPDATE_HOST} onView={setView} />}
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
          copyStatus={copyStatus.text}
          onCopy={copySafePrompt}
          above={<ClipboardStrip shortcut={SHORTCUT} status={clipboardStatus.text} onClean={cleanClipboardNow} />}
          below={
            <>
              <FileStrip
                status={fileStatus.text}
                outputPath={cleanedPath}
                onPick={cleanAFile}
                onOpen={(path) => ignoreFailure(openPath(path))}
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
