import { DETECTED_KINDS, DETECTED_PROVIDERS } from "./detected";
import { Disclosure } from "./Disclosure";
import type { View } from "./Header";

interface HelpViewProps {
  /** The global shortcut in force, or null when there is none. */
  shortcut: string | null;
  updateHost: string;
  /** Minutes without use after which remembered values are forgotten. */
  forgetAfter: number;
  onView(view: View): void;
}

export const DISCLAIMER =
  "quillet finds sensitive data by matching patterns, not by understanding what you wrote. It can miss " +
  "secrets and personal details that don’t fit a pattern or are written in an unusual way, and it can flag " +
  "harmless text. A clean result or a high Leak Score is no guarantee that nothing sensitive is left: read the " +
  "cleaned text or file yourself before you paste, send, or share it. quillet is provided as is, without " +
  "warranty of any kind, and you remain responsible for what you share.";

export function HelpView({ shortcut, updateHost, forgetAfter, onView }: HelpViewProps) {
  return (
    <section class="view help-view" aria-label="Help">
      <div class="help-content">
        <h1 class="help-heading">Help</h1>
        <p class="help-intro">
          Everything quillet does, it does on this machine — nothing you paste, scan, or clean is ever sent anywhere.
        </p>

        <Disclosure title="Disclaimer — please read">
          <p>{DISCLAIMER}</p>
        </Disclosure>

        <Disclosure title="Sanitize — cleaning a prompt before you send it">
          <p>
            Paste text into <b>Raw Prompt</b> and the <b>Sanitized Output</b> updates as you type. Use{" "}
            <b>Copy Safe Prompt</b> to grab the cleaned version.
          </p>
          <p>
            <b>Sensitivity</b> decides what is looked for. <b>Low</b> (below 34) finds e-mail addresses and the
            keys and tokens of known providers. <b>Medium</b> (the default) also finds passwords after a keyword,
            phone numbers, card numbers, IBANs, social security numbers, IP addresses, JSON Web Tokens and private
            keys. <b>High</b> (from 67) also flags long random-looking strings that might be secrets. The Leak Score
            only counts what the level looks for, so it is shown with the level it was measured at.
          </p>
          <p>
            <b>Mask / Tokenize / Remove</b> controls how a match gets replaced: mask swaps in a numbered placeholder
            like <code>[HIDDEN_API_KEY_1]</code>, tokenize a short token derived from the value like{" "}
            <code>[TOKEN_0a1b2c]</code> (the same value always gets the same token), remove deletes it outright.
          </p>
          <p>
            <b>Leak Score</b> (0-100, higher is safer) reflects the worst thing found — one private key tanks it far
            more than a handful of ordinary emails.
          </p>
          <button type="button" class="button accent-button" onClick={() => onView("sanitize")}>
            Go to Sanitize →
          </button>
        </Disclosure>

        <Disclosure title="What quillet detects">
          <ul class="help-list">
            {DETECTED_KINDS.map((kind) => (
              <li key={kind}>{kind}</li>
            ))}
          </ul>
          <p>
            <b>Providers whose keys and tokens are recognised:</b> {DETECTED_PROVIDERS.join(", ")}. Placeholders
            such as <code>xxxx</code>, <code>&lt;your-token&gt;</code> or <code>${"{TOKEN}"}</code> are left alone.
          </p>
        </Disclosure>

        <Disclosure title="Restore — putting the values back into an answer">
          <p>
            Paste the assistant's answer into <b>Restore</b> and the placeholders quillet made, like{" "}
            <code>[Masked_Email_1]</code> or <code>[TOKEN_0a1b2c]</code>, are replaced by the values they stood for.
            Placeholders quillet doesn't remember are left as they are and marked; one that two remembered prompts use
            for different values is flagged instead of guessed — pick the prompt it came from in the list.{" "}
            <b>Copy Restored Text</b> copies the result, and the tray's <b>Restore Clipboard</b> does the same for
            whatever is on the clipboard.
          </p>
          <p>
            What is remembered: for the last ten prompts cleaned with <b>Copy Safe Prompt</b>, a clipboard clean
            or a file clean, which placeholder stood for which value; a file is listed by its name. Typing in{" "}
            <b>Raw Prompt</b> remembers nothing, a cleaned PDF is blanked and has nothing to put back, and remove
            mode leaves nothing to put back. It is kept in memory only, never written to disk and never logged, and
            forgotten when you press <b>Forget values</b>, when you quit quillet, or after {forgetAfter}{" "}
            {forgetAfter === 1 ? "minute" : "minutes"} without use (set beside <b>Forget values</b>; 30 unless you
            change it).
          </p>
          <button type="button" class="button accent-button" onClick={() => onView("restore")}>
            Go to Restore →
          </button>
        </Disclosure>

        <Disclosure title="Clean Clipboard Now">
          {shortcut !== null ? (
            <p>
              The <b>Clean Clipboard Now</b> button scans and cleans whatever's on your system clipboard right now. On
              this computer, the same action is also bound to the keyboard shortcut{" "}
              <span class="shortcut">{shortcut}</span>, which works from anywhere — even if this window is closed.
              Either way it only runs when you trigger it; quillet never watches the clipboard in the background.
            </p>
          ) : (
            <p>
              The <b>Clean Clipboard Now</b> button scans and cleans whatever's on your system clipboard right now. It
              only runs when you trigger it; quillet never watches the clipboard in the background.
            </p>
          )}
          <p>
            Choose the global shortcut, or turn it off, under <b>Shortcut</b> beside the button. On X11 the key keeps
            working in the window you are in: Ctrl+Shift+V in a terminal first cleans the clipboard, then pastes the
            cleaned text. On Wayland the desktop binds the key through its shortcut portal and may ask you to confirm
            it; there the key does only the cleaning.
          </p>
          <p>
            The tray icon needs a StatusNotifier host. KDE, Xfce, Cinnamon and most other desktops have one; on GNOME,
            install and enable the AppIndicator and KStatusNotifierItem Support extension
            (gnome-shell-extension-appindicator). Without a tray, reopen the window by starting quillet again.
          </p>
        </Disclosure>

        <Disclosure title="Clean a File">
          <p>
            Pick a file and quillet writes a sanitized copy next to it (same name, with <code>.clean</code> added)
            using your current sensitivity and redaction mode. Plain text and code files (<code>.txt</code>,{" "}
            <code>.md</code>, <code>.json</code>, <code>.csv</code>, <code>.log</code>, and more) get a cleaned
            copy that keeps their extension. DOCX and <code>.xlsx</code>/<code>.xlsm</code> spreadsheets are
            rewritten in their original format — only the sensitive text is swapped out, so formatting, formulas,
            and images survive. PDFs are handled the same way: each match is covered with a black redaction box
            drawn right over it on the page, and the text underneath is stripped so it can’t be recovered by
            copy-pasting — not just visually hidden. Legacy <code>.xls</code>/<code>.ods</code>, encrypted PDFs,
            and PDFs that can’t be rewritten come back as plain <code>.clean.txt</code> instead. A scanned or
            image-only PDF has no text layer, so there’s nothing in it to redact: its copy is identical to the
            original. The original file is never modified.
          </p>
        </Disclosure>

        <Disclosure title="Regex Builder — catching things specific to you">
          <p>
            The built-in detectors catch common leaks (emails, keys, phone numbers, SSNs, etc.). For anything
            specific to you — an internal ticket ID format, a project codename, an account number pattern — write a
            Custom Pattern.
          </p>
          <p>
            You don't need to know regex syntax: open <b>Build From Example</b>, type a real example (like{" "}
            <code>PROJ-4821</code>), and click each piece of it to choose whether that part should stay exact or
            become a wildcard (any digits, any letters, etc). It writes the pattern for you.
          </p>
          <p>
            Prefer to write the pattern by hand instead? The <b>Explanation</b> panel breaks down whatever you type
            token by token, and <b>Snippet Library</b> has ready-made patterns for common formats to start from or
            learn the syntax.
          </p>
          <p>
            Once you're happy with it, give it a label and <b>Save as Custom Pattern</b> — it's now active everywhere
            quillet scans, and you can edit or delete it later from <b>My Patterns</b> on the same page.
          </p>
          <p>
            One catch: the scanner has no lookahead/lookbehind and no backreferences. The builder says so as you type
            such a pattern and won't save it. A pattern that can match empty text, or that takes a whole line with{" "}
            <code>.*</code>, is shown with a warning and saved only when you confirm it.
          </p>
          <button type="button" class="button accent-button" onClick={() => onView("regex")}>
            Go to Regex Builder →
          </button>
        </Disclosure>

        <Disclosure title="What never leaves this machine">
          <p>
            Every scan, sanitize, clipboard clean, and file clean runs locally — no network call, no telemetry. The
            one exception is <b>Check for Updates</b>, which fetches {updateHost} to see if a newer version exists; it
            sends no data about you or your content, and only runs when you click it.
          </p>
        </Disclosure>
      </div>
    </section>
  );
}
