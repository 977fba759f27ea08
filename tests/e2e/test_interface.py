"""End-to-end checks of the interface in the real application: live
sanitizing, the settings, the strips, Help, the theme and local storage,
and how it looks in both themes at the smallest and the default window size.
Runs in the environment scripts/run-e2e.sh sets up (Xvfb, one session bus)."""
import json
import os
import re
import stat
import subprocess
import tempfile
import time
import sys
import unittest

from app_process import TITLE
from desktop import Notifications, find_windows, get_clipboard, is_viewable, press_keys, set_clipboard, wait_for
from test_app import token
from webdriver import WebDriver

BUILD = os.environ["QUILLET_BUILD_DIR"]
WORKDIR = os.environ["QUILLET_E2E_DIR"]
START_PAGE = "quillet://localhost/"
SHOTS = os.path.join(WORKDIR, "screenshots")
UPDATE_HOST = "updates.quillet.example"
MAKE_MANY_PAGE_PDF = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                                  "make_many_page_pdf.py")

CANCELLED = "Cancelled. Nothing was written: no cleaned copy was made."

# WebDriver key codes; the null key releases the held Control.
ARROW_RIGHT = "\ue014"
SELECT_ALL = "\ue009a\ue000"
BACKSPACE = "\ue003"
TAB = "\ue004"
ENTER = "\ue007"

# Everything the tests read off the page, in one round trip.
SNAPSHOT = """
const q = (s) => document.querySelector(s);
const text = (s) => { const e = q(s); return e ? e.textContent : null; };
return {
  view: text('nav button[aria-current=page]'),
  theme: document.documentElement.getAttribute('data-theme'),
  themeButton: text('.theme-button'),
  score: text('[data-badge=score] .badge-value'),
  risk: text('[data-badge=risk] .badge-value'),
  riskTone: q('[data-badge=risk]') && q('[data-badge=risk]').className,
  prompt: q('#raw-prompt') && q('#raw-prompt').value,
  output: text('.sanitized-output'),
  scanning: text('.scanning'),
  chips: [...document.querySelectorAll('.chip')].map((c) => c.textContent),
  noLeaks: text('.no-leaks'),
  sensitivity: text('.sensitivity-value'),
  mode: text('.mode-buttons [aria-checked=true]'),
  patternLine: text('.pattern-line span'),
  copyStatus: text('.copy-status'),
  // The status keeps its room when empty, so nothing moves when it shows.
  clipboardStatus: text('.clipboard-status') || null,
  fileStatus: text('.file-status'),
  outputPath: text('.output-path'),
  pickDisabled: q('.file-strip .button') && q('.file-strip .button').disabled,
  cancelShown: !!q('.file-strip .cancel-clean'),
  updateStatus: text('.update-status'),
  checkDisabled: q('.update-strip button') && q('.update-strip button').disabled,
};
"""

# Watches the page's own calls on the bridge (passing each one through) and
# the input events, so timing and arguments can be checked as they happened.
RECORD = """
const handler = window.quilletBridge;
if (!window.__recording) {
  const post = handler.postMessage.bind(handler);
  handler.postMessage = (message) => {
    window.__calls.push({cmd: message.cmd, args: message.args, at: performance.now()});
    return post(message);
  };
  document.addEventListener('input', () => window.__inputs.push(performance.now()), true);
  window.__recording = true;
}
window.__calls = [];
window.__inputs = [];
"""

# Every text an element takes, from now on, even ones too brief to poll.
WATCH = """
const [selector] = arguments;
window.__seen = [];
const note = () => {
  const el = document.querySelector(selector);
  const text = el ? el.textContent : null;
  if (window.__seen[window.__seen.length - 1] !== text) window.__seen.push(text);
};
note();
new MutationObserver(note).observe(document.body, {subtree: true, childList: true, characterData: true});
"""


class InterfaceCase(unittest.TestCase):
    """One running application per class; every test starts from a freshly
    loaded page with empty local storage."""

    @classmethod
    def setUpClass(cls):
        # Cleanups, unlike tearDownClass, also run when a later step fails.
        cls.notifications = Notifications(WORKDIR)
        cls.addClassCleanup(cls.notifications.stop)
        cls.driver = WebDriver(os.path.join(BUILD, "quillet-automation"))
        cls.addClassCleanup(lambda: cls.driver.quit())

    def setUp(self):
        self.load(clear_storage=True)

    def load(self, clear_storage=False, storage=None):
        """(Re)loads the page, optionally with local storage set beforehand,
        and waits for the first sanitize to settle."""
        self.driver.navigate(START_PAGE)
        wait_for(lambda: self.driver.execute("return document.readyState") == "complete", what="page load")
        # The page writes its storage once it has started; set ours after that.
        self.first_result()
        if clear_storage or storage:
            self.driver.execute("localStorage.clear(); for (const [k, v] of arguments[0]) localStorage.setItem(k, v);",
                                list((storage or {}).items()))
            self.driver.navigate(START_PAGE)
            wait_for(lambda: self.driver.execute("return document.readyState") == "complete", what="page reload")
            self.first_result()

    def snapshot(self):
        return self.driver.execute(SNAPSHOT)

    def first_result(self):
        """The freshly loaded page once the sample prompt's result is shown."""
        return wait_for(lambda: (lambda s: s if s["scanning"] is None and s["output"] else None)(self.snapshot()),
                        what="the first result")

    def settled_on(self, **args):
        """The page once the last sanitize it sent carried `args` (over the
        defaults) and its answer is shown. Needs record() before the change."""
        wanted = {"sensitivity": 60, "mode": "mask", "customPatterns": [], **args}

        def done():
            sends = [c for c in self.recorded()["calls"] if c["cmd"] == "sanitize_text"]
            if not sends or sends[-1]["args"] != wanted:
                return None
            page = self.snapshot()
            return page if page["scanning"] is None else None
        return wait_for(done, what=f"a sanitize of {wanted}")

    def enter(self, text, **args):
        """Types `text` as the prompt and waits until its result is shown."""
        self.record()
        self.type_prompt(text)
        return self.settled_on(text=text, **args)

    def button(self, label):
        assert "'" not in label
        return self.driver.find(f"//button[normalize-space()='{label}']", using="xpath")

    def press(self, label):
        self.driver.click(self.button(label))

    def type_prompt(self, text):
        """Replaces the Raw Prompt's text by keyboard: select all, delete, type."""
        prompt = self.driver.find("#raw-prompt")
        # Keys after the null key in the same command are dropped.
        self.driver.send_keys(prompt, SELECT_ALL)
        self.driver.send_keys(prompt, BACKSPACE + text.replace("\n", ENTER))

    def sanitize(self, text, sensitivity=60, mode="mask", patterns=()):
        """What the backend answers for the same input, asked directly."""
        reply = self.driver.call("sanitize_text", {"text": text, "sensitivity": sensitivity, "mode": mode,
                                                   "customPatterns": list(patterns)})
        self.assertTrue(reply["ok"], reply)
        return reply["value"]

    def record(self):
        self.driver.execute(RECORD)

    def watch(self, selector):
        self.driver.execute(WATCH, selector)

    def seen(self):
        return self.driver.execute("return window.__seen")

    def recorded(self):
        return self.driver.execute("return {calls: window.__calls, inputs: window.__inputs}")

    def assert_debounced(self, recorded, last_args):
        """Each sanitize went out at least 200 ms after the input before it,
        none while input kept coming, and the last one carried `last_args`."""
        sends = [c for c in recorded["calls"] if c["cmd"] == "sanitize_text"]
        self.assertTrue(sends, "no sanitize_text was sent")
        for send in sends:
            earlier = [t for t in recorded["inputs"] if t <= send["at"]]
            self.assertTrue(earlier)
            self.assertGreaterEqual(send["at"] - max(earlier), 195, "sent before the pause was over")
        self.assertEqual(sends[-1]["args"], last_args)
        return sends


class LiveSanitizingTests(InterfaceCase):
    def test_sample_prompt_finds_an_email_address_and_an_api_key(self):
        page = self.snapshot()
        expected = self.sanitize(page["prompt"])
        self.assertEqual([f["type"] for f in expected["findings"]], ["EMAIL", "API_KEY"])
        self.assertEqual(page["output"], expected["sanitized"])
        self.assertIn("[Masked_Email_1]", page["output"])
        self.assertIn("[HIDDEN_API_KEY_1]", page["output"])
        self.assertEqual(page["chips"], ["Email Address × 1", "API Key / Token × 1"])
        self.assertEqual(page["score"], str(expected["leakScore"]))
        self.assertEqual((page["sensitivity"], page["mode"], page["view"]), ("60", "MASK", "Sanitize"))
        self.assertEqual(page["patternLine"], "No custom patterns yet.")

    def test_typing_updates_output_chips_and_badges_after_a_pause(self):
        cases = [
            ("write to a@b.co, c@d.org or e@f.net, key sk-live-abcdef123456",
             ["Email Address × 3", "API Key / Token × 1"]),
            ("call 555-123-4567 from 10.0.0.1", ["Phone Number × 1", "IP Address × 1"]),
            ("push with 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 today", ["API Key / Token × 1 (GitHub)"]),
            ("nothing to see here", []),
            ("", []),
        ]
        for text, chips in cases:
            with self.subTest(text=text):
                page = self.enter(text)
                recorded = self.recorded()
                expected = self.sanitize(text)
                self.assertEqual(page["output"], expected["sanitized"])
                self.assertEqual(page["chips"], chips)
                self.assertEqual(page["noLeaks"], None if chips else "No leaks found at this sensitivity.")
                self.assertEqual(page["score"], str(expected["leakScore"]))
                band = next(label for floor, label in ((80, "Low Risk"), (50, "Moderate Risk"), (20, "High Risk"),
                                                        (0, "Critical Risk")) if expected["leakScore"] >= floor)
                self.assertEqual(page["risk"], band)
                self.assertIn("tone-blue" if band == "Low Risk" else "tone-red", page["riskTone"])
                self.assert_debounced(recorded, {"text": text, "sensitivity": 60, "mode": "mask",
                                                 "customPatterns": []})

    def test_scanning_shows_from_the_change_until_the_answer(self):
        self.watch(".column:last-child .caption")
        self.enter("a@b.co")
        self.assertEqual(self.seen(), ["Sanitized Output ", "Sanitized Output · scanning…", "Sanitized Output "])

    def test_mode_buttons_resanitize_the_same_text(self):
        text = "mail a@b.co and x@y.io"
        self.enter(text)
        for mode, output in [("TOKENIZE", f"mail {token('a@b.co')} and {token('x@y.io')}"),
                             ("REMOVE", "mail  and "),
                             ("MASK", "mail [Masked_Email_1] and [Masked_Email_2]")]:
            with self.subTest(mode=mode):
                self.record()
                self.press(mode)
                page = self.settled_on(text=text, mode=mode.lower())
                self.assertEqual(page["output"], output)
                self.assertEqual(page["mode"], mode)
                self.assertEqual(page["prompt"], text)
                self.assertEqual(page["chips"], ["Email Address × 2"])
                calls = self.recorded()["calls"]
                self.assertIn({"sensitivity": 60, "mode": mode.lower()},
                              [c["args"] for c in calls if c["cmd"] == "remember_settings"])

    def test_the_chosen_mode_is_what_the_shortcut_cleans_with(self):
        self.press("TOKENIZE")
        wait_for(lambda: self.snapshot()["mode"] == "TOKENIZE" and not self.snapshot()["scanning"])
        set_clipboard("mail a@b.co")
        press_keys("ctrl+shift+v")
        wait_for(lambda: get_clipboard() == f"mail {token('a@b.co')}", what="the shortcut to tokenize")

    def test_moving_the_slider_remembers_each_value_and_scans_once_it_stops(self):
        # A random-looking secret is found at High only.
        text = "ref Xk9fQ2pLw8ZrT4vNbY7mJs1H from a@b.co"
        self.assertEqual(self.enter(text)["chips"], ["Email Address × 1"])
        self.record()
        self.driver.send_keys(self.driver.find("input[type=range]"), ARROW_RIGHT * 10)
        page = self.settled_on(text=text, sensitivity=70)
        recorded = self.recorded()
        self.assertEqual(page["sensitivity"], "70")
        self.assertEqual(page["chips"], ["High-Entropy Secret × 1", "Email Address × 1"])
        self.assertEqual(page["output"], self.sanitize(text, sensitivity=70)["sanitized"])
        self.assertEqual([c["args"] for c in recorded["calls"] if c["cmd"] == "remember_settings"],
                         [{"sensitivity": value, "mode": "mask"} for value in range(61, 71)])
        self.assert_debounced(recorded, {"text": text, "sensitivity": 70, "mode": "mask", "customPatterns": []})

    def test_copy_safe_prompt_copies_the_output_and_says_so_for_a_while(self):
        output = self.snapshot()["output"]
        set_clipboard("something else")
        self.press("Copy Safe Prompt")
        pressed = time.monotonic()
        wait_for(lambda: self.snapshot()["copyStatus"] == "Copied sanitized text to clipboard.")
        self.assertEqual(get_clipboard(), output)
        wait_for(lambda: self.snapshot()["copyStatus"] is None, timeout=6, what="the copy status to clear")
        self.assertGreaterEqual(time.monotonic() - pressed, 2.3)


class StorageAndThemeTests(InterfaceCase):
    def stored(self):
        return self.driver.execute("return [localStorage.getItem('quillet_theme'),"
                                   " localStorage.getItem('quillet_custom_patterns')]")

    def test_unreadable_values_fall_back_to_the_defaults_and_are_written_back(self):
        ticket = {"id": "5f0c", "label": "Ticket", "pattern": "PROJ-\\d{4}"}
        cases = [
            ({}, "dark", []),
            ({"quillet_theme": "blue", "quillet_custom_patterns": '{"0": {"label": "x"}}'}, "dark", []),
            ({"quillet_theme": "Light", "quillet_custom_patterns": "[not json"}, "dark", []),
            ({"quillet_theme": "light", "quillet_custom_patterns": json.dumps([ticket])}, "light", [ticket]),
        ]
        for storage, theme, patterns in cases:
            with self.subTest(storage=storage):
                self.load(storage=storage)
                self.assertEqual(self.snapshot()["theme"], theme)
                stored_theme, stored_patterns = self.stored()
                self.assertEqual(stored_theme, theme)
                self.assertEqual(json.loads(stored_patterns), patterns)

    def test_stored_custom_patterns_are_applied_and_labelled(self):
        patterns = [{"id": "1", "label": "Ticket", "pattern": "PROJ-\\d{4}"},
                    {"id": "2", "label": "Ticket", "pattern": "tkt\\d+", "flags": "i"},
                    {"id": "3", "label": "Badge", "pattern": "B-\\d{3}"}]
        self.load(storage={"quillet_custom_patterns": json.dumps(patterns)})
        self.assertEqual(self.snapshot()["patternLine"], "3 custom patterns active.")
        text = "PROJ-1234 for a@b.co, TKT77 and B-123"
        page = self.enter(text, customPatterns=patterns)
        self.assert_debounced(self.recorded(), {"text": text, "sensitivity": 60, "mode": "mask",
                                                "customPatterns": patterns})
        self.assertEqual(page["chips"], ["Ticket × 2", "Email Address × 1", "Badge × 1"])
        self.assertEqual(page["output"], self.sanitize(text, patterns=patterns)["sanitized"])
        self.assertEqual(page["output"], "[Ticket_1] for [Masked_Email_1], [Ticket_2] and [Badge_3]")

        self.load(storage={"quillet_custom_patterns": json.dumps(patterns[:1])})
        self.assertEqual(self.snapshot()["patternLine"], "1 custom pattern active.")

    def test_theme_button_switches_the_palette_and_stores_it(self):
        for theme, button, background in [("light", "☾ Dark", "rgb(243, 245, 248)"),
                                           ("dark", "☀ Light", "rgb(20, 26, 36)")]:
            with self.subTest(theme=theme):
                self.driver.click(self.driver.find(".theme-button"))
                page = wait_for(lambda: (lambda s: s if s["theme"] == theme else None)(self.snapshot()))
                self.assertEqual(page["themeButton"], button)
                self.assertEqual(self.stored()[0], theme)
                wait_for(lambda: self.driver.execute("return getComputedStyle(document.body).backgroundColor")
                         == background, what="the background to change")
        self.assertEqual(self.driver.execute("return document.querySelector('.theme-button').title"),
                         "Toggle light / dark theme")

    def test_zz_theme_survives_a_restart(self):
        self.driver.click(self.driver.find(".theme-button"))
        wait_for(lambda: self.stored()[0] == "light")
        type(self).driver.quit()
        type(self).driver = WebDriver(os.path.join(BUILD, "quillet-automation"))
        self.load()
        self.assertEqual(self.snapshot()["theme"], "light")


class EscapeTests(InterfaceCase):
    def test_escape_in_a_field_leaves_the_field_and_the_window_stays(self):
        [window] = find_windows(TITLE, visible_only=True)
        self.driver.click(self.driver.find(".raw-prompt"))
        self.driver.send_keys(self.driver.find(".raw-prompt"), " half a sentence")
        typed = self.driver.execute("return document.querySelector('.raw-prompt').value")
        subprocess.run(["xdotool", "windowfocus", "--sync", str(window)], check=True)
        press_keys("Escape")
        wait_for(lambda: self.driver.execute("return document.activeElement === document.body"),
                 what="Escape to leave the field")
        self.assertTrue(is_viewable(window), "Escape in a field hid the window")
        self.assertEqual(self.driver.execute("return document.querySelector('.raw-prompt').value"), typed)
        # Outside a field Escape hides the window: test_app.KeyTests, on the shipped program.


class NavigationAndHelpTests(InterfaceCase):
    def test_help_has_eight_open_boxes_naming_this_machine_build_what_is_detected_and_kept(self):
        self.press("Help")
        page = self.snapshot()
        self.assertEqual(page["view"], "Help")
        self.assertIsNone(page["score"], "the badges belong to the Sanitize view")
        boxes = self.driver.execute(
            "return [...document.querySelectorAll('details')].map((d) => ({open: d.open,"
            " title: d.querySelector('summary').textContent, body: d.querySelector('summary + *').textContent}))")
        self.assertEqual([(b["title"], b["open"]) for b in boxes], [
            ("Disclaimer — please read", True),
            ("Sanitize — cleaning a prompt before you send it", True),
            ("What quillet detects", True),
            ("Restore — putting the values back into an answer", True),
            ("Clean Clipboard Now", True),
            ("Clean a File", True),
            ("Regex Builder — catching things specific to you", True),
            ("What never leaves this machine", True),
        ])
        agent = self.driver.execute("return navigator.userAgent")
        shortcut = "Cmd+Shift+V" if any(d in agent for d in ("Mac", "iPhone", "iPad", "iPod")) else "Ctrl+Shift+V"
        self.assertIn(f"keyboard shortcut {shortcut}, which works from anywhere", boxes[4]["body"])
        self.assertIn(f"which fetches {UPDATE_HOST} to see if a newer version exists", boxes[7]["body"])
        for detected in ("IBANs", "IPv4 and IPv6", "GitHub", "OpenAI", "Stripe"):
            self.assertIn(detected, boxes[2]["body"])
        # What is remembered, where, and for how long.
        for said in ("Copy Safe Prompt, a clipboard clean or a file clean", "in memory only, never written to disk",
                     "Forget values", "when you quit quillet",
                     "after 30 minutes without use"):
            self.assertIn(said, boxes[3]["body"])
        self.assertTrue(boxes[0]["body"].strip())
        self.assertIn("[HIDDEN_API_KEY_1]", boxes[1]["body"])
        self.assertIn("[TOKEN_", boxes[1]["body"])

    def test_go_to_sanitize_keeps_the_text_and_the_result(self):
        text = "reach me on 555-123-4567"
        before = self.enter(text)
        self.press("Help")
        self.press("Go to Sanitize →")
        page = self.snapshot()
        self.assertEqual(page["view"], "Sanitize")
        for key in ("prompt", "output", "chips", "score", "risk"):
            self.assertEqual(page[key], before[key], key)
        self.assertEqual(page["prompt"], text)

    def test_links_switch_views(self):
        cases = [
            ("Full disclaimer", "Help"),
            ("Go to Regex Builder →", "Regex Builder"),
            ("Sanitize", "Sanitize"),
            ("Help", "Help"),
            ("Go to Restore →", "Restore"),
            ("Sanitize", "Sanitize"),
            ("Manage in Regex Builder →", "Regex Builder"),
            ("Sanitize", "Sanitize"),
        ]
        for label, view in cases:
            with self.subTest(label=label):
                self.press(label)
                page = self.snapshot()
                self.assertEqual(page["view"], view)
                self.assertEqual(page["score"] is not None, view == "Sanitize")


class StripTests(InterfaceCase):
    def test_clean_clipboard_now_reports_and_then_clears(self):
        cases = [
            ("mail a@b.co", "1 leak cleaned from your clipboard.", "mail [Masked_Email_1]"),
            ("a@b.co or 555-123-4567", "2 leaks cleaned from your clipboard.", "[Masked_Email_1] or [Masked_Phone_1]"),
            ("nothing secret here", "Clipboard is already clean.", "nothing secret here"),
        ]
        for clipboard, status, cleaned in cases:
            with self.subTest(clipboard=clipboard):
                before = len(self.notifications.bodies())
                set_clipboard(clipboard)
                self.press("Clean Clipboard Now")
                wait_for(lambda: self.snapshot()["clipboardStatus"] == status, what=status)
                settled = time.monotonic()
                self.assertEqual(get_clipboard(), cleaned)
                self.assertEqual(self.notifications.wait_count(before + 1)[-1]["body"], status)
                wait_for(lambda: self.snapshot()["clipboardStatus"] is None, timeout=8,
                         what="the clipboard status to clear")
                self.assertGreaterEqual(time.monotonic() - settled, 3.5)

    def test_check_for_updates_reports_an_unreachable_site(self):
        self.record()
        self.watch(".update-strip")
        self.press("Check for Updates")
        page = wait_for(lambda: (lambda s: s if f"(couldn't reach {UPDATE_HOST}: " in s["updateStatus"] else None)(
            self.snapshot()), timeout=60, what="the update check to fail")
        # What happened and what to do, in the user's words, with the native text kept at the end.
        self.assertTrue(page["updateStatus"].startswith("The update server "), page["updateStatus"])
        self.assertIn("try again later", page["updateStatus"].lower())
        self.assertFalse(page["checkDisabled"])
        self.assertEqual([c["args"] for c in self.recorded()["calls"] if c["cmd"] == "check_for_update"], [{}])
        # While it ran, the strip said where it was looking.
        self.assertEqual(self.seen()[:2], ["Check for Updates", f"Check for UpdatesChecking {UPDATE_HOST} for a newer version…"])

    def dialog_open(self):
        return subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Choose a file to clean$"],
                              capture_output=True, text=True).stdout.split()

    def choose_in_dialog(self, path):
        """Types `path` into the open file chooser and accepts it, or cancels
        it when `path` is None, as a user would from the keyboard."""
        window = wait_for(self.dialog_open, what="the file dialog")[0]
        # The chooser drops keys that come before it has finished setting up.
        time.sleep(1)
        subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
        if path is None:
            press_keys("Escape")
        else:
            press_keys("ctrl+l")
            subprocess.run(["xdotool", "type", "--delay", "20", path], check=True)
            # Open stays insensitive until the chooser has looked the typed
            # path up, and Return does nothing until then. A Return that
            # lands after the dialog closed would press "Clean a File…"
            # again, so each one waits for this dialog to go first.
            deadline = time.monotonic() + 15
            while window in self.dialog_open() and time.monotonic() < deadline:
                press_keys("Return")
                closing = time.monotonic() + 1
                while window in self.dialog_open() and time.monotonic() < closing:
                    time.sleep(0.05)
        wait_for(lambda: not self.dialog_open(), what="the dialog to close")

    def test_clean_a_file_writes_a_copy_and_offers_to_open_it(self):
        home = os.environ["HOME"]
        folder = tempfile.mkdtemp(dir=home)
        source = os.path.join(folder, "notes.txt")
        with open(source, "w", encoding="utf-8") as f:
            f.write("mail a@b.co\n")
        # The file is cleaned with the settings chosen on the page.
        self.press("TOKENIZE")
        self.press("Clean a File…")
        self.choose_in_dialog(source)
        page = wait_for(lambda: (lambda s: s if s["outputPath"] else None)(self.snapshot()), timeout=30,
                        what="the cleaned copy")
        self.assertEqual(page["fileStatus"], "1 leak cleaned. Wrote a cleaned copy in the original format:")
        self.assertEqual(page["outputPath"], os.path.join(folder, "notes.clean.txt"))
        with open(page["outputPath"], encoding="utf-8") as f:
            self.assertEqual(f.read(), f"mail {token('a@b.co')}\n")
        self.assertTrue(self.button("Open File"))

        # Cancelling the dialog leaves the last outcome as it was.
        self.press("Clean a File…")
        self.choose_in_dialog(None)
        self.assertEqual(self.snapshot()["outputPath"], page["outputPath"])
        self.assertEqual(self.snapshot()["fileStatus"], page["fileStatus"])

    def test_a_long_clean_shows_its_progress_and_cancel_writes_nothing(self):
        folder = tempfile.mkdtemp(dir=os.environ["HOME"])
        source = os.path.join(folder, "long.pdf")
        pages = 20000
        subprocess.run([sys.executable, MAKE_MANY_PAGE_PDF, source, str(pages)], check=True)
        self.press("Clean a File…")
        self.choose_in_dialog(source)
        # Counts are written as the page's locale writes them: grouped or not.
        group = "[,.\u00a0\u202f ]?"
        progress = re.compile(rf"Cleaning long\.pdf… (\d+(?:{group}\d{{3}})*) of 20{group}000 pages done"
                              rf"( — about \d+ (s|min) left)?")

        def counted(at_least):
            page = self.snapshot()
            found = progress.fullmatch(page["fileStatus"] or "")
            return page if found and int(re.sub(r"\D", "", found.group(1))) >= at_least else None
        page = wait_for(lambda: counted(1), timeout=60, what="pages counted in the file strip")
        # A determinate bar beside the words.
        bar = self.driver.execute("const b = document.querySelector('.file-progress'); return b && [b.value, b.max]")
        self.assertEqual(bar[1], pages)
        # While it runs a second clean can't start, and it can be cancelled.
        self.assertTrue(page["pickDisabled"])
        self.assertTrue(page["cancelShown"])
        self.assertIsNone(page["outputPath"])
        self.press("Cancel")
        page = wait_for(lambda: (lambda s: s if s["fileStatus"] == CANCELLED else None)(self.snapshot()),
                        timeout=60, what="the clean to stop")
        self.assertIsNone(page["outputPath"])
        self.assertFalse(page["pickDisabled"])
        self.assertFalse(page["cancelShown"])
        # No copy and no temporary file beside the source.
        self.assertEqual(os.listdir(folder), ["long.pdf"])

    def test_a_cancelled_file_dialog_changes_nothing(self):
        self.press("Clean a File…")
        self.choose_in_dialog(None)
        page = self.snapshot()
        self.assertIsNone(page["fileStatus"])
        self.assertIsNone(page["outputPath"])


class RestoreTests(InterfaceCase):
    """Copy Safe Prompt remembers, Restore gives an answer its values back,
    and the values never reach the disk."""

    EMAIL = "ada.lovelace.e2e@example.org"
    CARD = "4539 1488 0343 6467"
    OTHER_EMAIL = "grace.hopper.e2e@example.net"
    PLANTED = (EMAIL, CARD, CARD.replace(" ", ""), OTHER_EMAIL)
    PLACEHOLDER = re.compile(r"\[[A-Za-z]+(?:_[A-Za-z]+)*_(?:\d+|[0-9a-f]{6})\]")

    RESTORE_STATE = """
    const q = (s) => document.querySelector(s);
    const out = q('.restored-output');
    return out && {
      restored: out.textContent,
      pending: out.classList.contains('is-stale'),
      unknown: [...document.querySelectorAll('.placeholder-unknown')].map((m) => m.textContent),
      ambiguous: [...document.querySelectorAll('.placeholder-ambiguous')].map((m) => m.textContent),
      summary: q('.restore-summary').textContent,
      prompts: [...document.querySelectorAll('.prompt-select option')].map((o) => o.textContent),
      copyStatus: q('.copy-status') && q('.copy-status').textContent,
    };
    """

    def restore_state(self):
        return self.driver.execute(self.RESTORE_STATE)

    def copy_safe_prompt(self, text, mode="mask"):
        """Types `text`, copies it safe, and answers the output shown, which
        must be what went to the clipboard."""
        self.driver.click(self.driver.find(f"[data-mode={mode}]"))
        page = self.enter(text, mode=mode)
        set_clipboard("something else")
        self.press("Copy Safe Prompt")
        wait_for(lambda: get_clipboard() == page["output"], what="the safe prompt on the clipboard")
        self.assertEqual(self.snapshot()["copyStatus"], "Copied sanitized text to clipboard.")
        return page["output"]

    def restore(self, answer):
        """Pastes `answer` into Restore and waits for its restored text."""
        self.press("Restore")
        field = self.driver.find("#assistant-answer")
        self.driver.send_keys(field, SELECT_ALL)
        self.driver.send_keys(field, BACKSPACE + answer)
        return wait_for(lambda: (lambda s: s if s and not s["pending"] and s["summary"] else None)(
            self.restore_state()), what="the restored answer")

    def forget_after_in_backend(self):
        return self.driver.call("list_remembered_prompts", {})["value"]["forgetAfterMinutes"]

    def pick_prompt(self, index):
        """Picks the prompt at `index` in the list (0 is "Most recent") as a user would, by its change event."""
        self.driver.execute("const s = document.querySelector('.prompt-select');"
                            "s.selectedIndex = arguments[0]; s.dispatchEvent(new Event('change', {bubbles: true}));",
                            index)

    def wait_restored(self, done):
        return wait_for(lambda: (lambda s: s if s and not s["pending"] and done(s) else None)(self.restore_state()),
                        what="the restored answer")

    def test_forget_after_is_sent_at_start_and_on_change_and_kept(self):
        self.driver.call("set_forget_after", {"minutes": 10})
        self.load()
        wait_for(lambda: self.forget_after_in_backend() == 30, what="the default sent at start")
        self.assertEqual(self.driver.execute("return localStorage.getItem('quillet_forget_after_minutes')"), "30")

        self.press("Restore")
        field = self.driver.find(".forget-after-input")
        self.assertEqual(self.driver.execute("return arguments[0].value", {WebDriver.ELEMENT: field}), "30")
        self.record()
        self.driver.send_keys(field, SELECT_ALL)
        self.driver.send_keys(field, BACKSPACE + "45" + TAB)
        wait_for(lambda: [c["args"] for c in self.recorded()["calls"] if c["cmd"] == "set_forget_after"]
                 == [{"minutes": 45}], what="set_forget_after with 45")
        self.assertEqual(self.driver.execute("return localStorage.getItem('quillet_forget_after_minutes')"), "45")
        self.assertEqual(self.forget_after_in_backend(), 45)

        # Out of range is not taken, and the field shows the time in force again.
        self.record()
        self.driver.send_keys(field, SELECT_ALL)
        self.driver.send_keys(field, BACKSPACE + "0" + TAB)
        wait_for(lambda: self.driver.execute("return arguments[0].value", {WebDriver.ELEMENT: field}) == "45")
        self.assertEqual([c for c in self.recorded()["calls"] if c["cmd"] == "set_forget_after"], [])

        # A new page starts with the kept time and tells the backend again.
        self.driver.call("set_forget_after", {"minutes": 10})
        self.driver.navigate(START_PAGE)
        self.first_result()
        wait_for(lambda: self.forget_after_in_backend() == 45, what="the kept time sent at start")

    def test_zz_restore_gives_the_values_back_and_none_reaches_the_disk(self):
        first = self.copy_safe_prompt(f"Mail {self.EMAIL} and charge card {self.CARD} today.")
        email_mask, card_mask = self.PLACEHOLDER.findall(first)
        self.assertEqual(first, f"Mail {email_mask} and charge card {card_mask} today.")
        second = self.copy_safe_prompt(f"Also copy {self.OTHER_EMAIL} please.", mode="tokenize")
        (token,) = self.PLACEHOLDER.findall(second)
        self.assertTrue(token.startswith("[TOKEN_"), token)

        answer = (f"Done: I wrote to {email_mask}, charged {card_mask}, copied {token}; "
                  f"[Masked_Email_7] is not one of yours.")
        state = self.restore(answer)
        self.assertEqual(state["restored"], f"Done: I wrote to {self.EMAIL}, charged {self.CARD}, copied "
                                            f"{self.OTHER_EMAIL}; [Masked_Email_7] is not one of yours.")
        self.assertEqual(state["unknown"], ["[Masked_Email_7]"])
        self.assertEqual(state["ambiguous"], [])
        self.assertTrue(state["summary"].startswith("Restored 3 placeholders."), state["summary"])
        # Two prompts to pick from, newest first, named by their placeholders, never by a value.
        self.assertEqual(len(state["prompts"]), 3)
        self.assertEqual(state["prompts"][0], "Most recent")
        self.assertIn("Also copy [TOKEN_", state["prompts"][1])
        self.assertIn(f"Mail {email_mask}", state["prompts"][2])
        for label in state["prompts"]:
            for value in self.PLANTED:
                self.assertNotIn(value, label)

        set_clipboard("something else")
        self.press("Copy Restored Text")
        wait_for(lambda: get_clipboard() == state["restored"], what="the restored text on the clipboard")
        self.assertEqual(self.restore_state()["copyStatus"], "Copied restored text to clipboard.")

        # The same numbered placeholder in a third prompt: two values, so it is flagged, not guessed.
        self.press("Sanitize")
        self.copy_safe_prompt("Mail someone.else.e2e@example.com today.")
        state = self.restore(f"Write to {email_mask}.")
        self.assertEqual(state["ambiguous"], [], "the most recent prompt decides first")
        self.assertEqual(state["restored"], "Write to someone.else.e2e@example.com.")
        state = self.restore(f"Write to {email_mask} about {card_mask}.")
        self.assertEqual(state["restored"], f"Write to someone.else.e2e@example.com about {self.CARD}.")
        # Restoring with the tokenized prompt, which has no such placeholder: the
        # other two disagree on it, so it is flagged.
        self.pick_prompt(2)
        state = self.wait_restored(lambda s: s["ambiguous"] == [email_mask])
        self.assertEqual(state["restored"], f"Write to {email_mask} about {self.CARD}.")
        self.assertIn("stood for different values", state["summary"])
        self.pick_prompt(3)
        state = self.wait_restored(lambda s: s["ambiguous"] == [])
        self.assertEqual(state["restored"], f"Write to {self.EMAIL} about {self.CARD}.")

        # Everything the application has open while it holds the values.
        self.assert_not_in_open_files()

        self.press("Forget values")
        state = wait_for(lambda: (lambda s: s if s["prompts"] == ["Nothing remembered yet"] and not s["pending"]
                                  else None)(self.restore_state()), what="the values to be forgotten")
        # What was restored goes with the values, and so does the answer it came from.
        self.assertEqual(state["restored"], "")
        self.assertEqual(state["summary"], "")
        self.assertEqual(self.driver.execute("return document.querySelector('#assistant-answer').value"), "")

        # After the run: quit, then look through everything the run could have written.
        self.driver.quit()
        self.assert_not_on_disk()

    def app_processes(self):
        """quillet-automation and every process under it (the web and network processes)."""
        found = subprocess.run(["pgrep", "-f", "^" + os.path.join(BUILD, "quillet-automation")],
                               capture_output=True, text=True).stdout.split()
        self.assertTrue(found, "the application is not running")
        parents = {}
        for entry in os.listdir("/proc"):
            if entry.isdigit():
                try:
                    with open(f"/proc/{entry}/stat") as f:
                        parents[entry] = f.read().rsplit(")", 1)[1].split()[1]
                except OSError:
                    pass
        wanted, grew = set(found), True
        while grew:
            more = {pid for pid, parent in parents.items() if parent in wanted} - wanted
            wanted |= more
            grew = bool(more)
        return sorted(wanted)

    def holders(self, data):
        return [value for value in self.PLANTED if value.encode() in data]

    def assert_not_in_open_files(self):
        checked = 0
        for pid in self.app_processes():
            try:
                fds = os.listdir(f"/proc/{pid}/fd")
            except OSError:
                continue
            for fd in fds:
                path = f"/proc/{pid}/fd/{fd}"
                try:
                    target = os.readlink(path)
                    if not target.startswith("/") or target.startswith(("/memfd:", "/dev/")):
                        continue
                    if not stat.S_ISREG(os.stat(path).st_mode):
                        continue
                    with open(path, "rb") as f:
                        data = f.read(256 << 20)
                except OSError:
                    continue
                checked += 1
                with self.subTest(process=pid, file=target):
                    self.assertEqual(self.holders(data), [])
        self.assertGreater(checked, 0, "no open file was looked at")

    def assert_not_on_disk(self):
        roots = {os.environ["HOME"]}
        for name in ("XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"):
            if os.environ.get(name):
                roots.add(os.environ[name])
        # The XDG folders usually lie inside HOME: each file is read once.
        files = set()
        for root in roots:
            for folder, _dirs, names in os.walk(root):
                files.update(os.path.realpath(os.path.join(folder, name)) for name in names)
        checked = 0
        for path in sorted(files):
            if not stat.S_ISREG(os.lstat(path).st_mode):
                continue
            with open(path, "rb") as f:
                data = f.read()
            checked += 1
            with self.subTest(file=path):
                self.assertEqual(self.holders(data), [])
        self.assertGreater(checked, 0, "no file was looked at")


class TokenKeyTests(InterfaceCase):
    """A token key that can't be used (here a FIFO at its name) neither hangs
    the window nor passes silently: tokenize mode says why tokens will differ
    after a restart."""

    @classmethod
    def setUpClass(cls):
        data_home = tempfile.mkdtemp(dir=WORKDIR)
        os.makedirs(os.path.join(data_home, "quillet"), mode=0o700)
        os.mkfifo(os.path.join(data_home, "quillet", "token.key"), 0o600)
        saved = os.environ["XDG_DATA_HOME"]
        os.environ["XDG_DATA_HOME"] = data_home  # for the browser the driver starts
        try:
            super().setUpClass()
        finally:
            os.environ["XDG_DATA_HOME"] = saved

    NOTE = "return (document.querySelector('.token-key-note') || {}).textContent || ''"

    def test_tokenize_says_why_tokens_will_differ(self):
        self.enter("mail a@b.co")
        self.assertEqual(self.driver.execute(self.NOTE), "")  # mask mode: no tokens, nothing to say
        self.record()
        self.press("TOKENIZE")
        self.settled_on(text="mail a@b.co", mode="tokenize")
        note = wait_for(lambda: self.driver.execute(self.NOTE), what="the token key note")
        self.assertTrue(note.startswith("Tokens will differ after a restart: couldn't read token key "), note)
        os.makedirs(SHOTS, exist_ok=True)
        with open(os.path.join(SHOTS, "token-key-note.png"), "wb") as f:
            f.write(self.driver.screenshot_png())
        self.record()
        self.press("MASK")
        self.settled_on(text="mail a@b.co", mode="mask")
        self.assertEqual(self.driver.execute(self.NOTE), "")


class LookTests(InterfaceCase):
    """Screenshots of every view in both themes, and no overflow, at the
    smallest and the default window size."""

    OVERFLOW = """
    const over = [];
    const root = document.documentElement;
    if (root.scrollWidth > root.clientWidth || root.scrollHeight > root.clientHeight) over.push('page');
    for (const el of document.querySelectorAll('header, header *, footer, .view, .view *')) {
      const r = el.getBoundingClientRect();
      if (r.width && (r.right > innerWidth + 0.5 || r.left < -0.5)) over.push(el.className || el.tagName);
    }
    const view = document.querySelector('.view');
    if (view.scrollWidth > view.clientWidth) over.push('view scrolls sideways');
    return over;
    """

    # Every piece of text against what is painted behind it, as the page
    # computes both: text colour (with the opacity of its ancestors) over the
    # layered backgrounds. Disabled controls and an out-of-date result are
    # dimmed on purpose and left out.
    CONTRAST = """
    const parse = (c) => {
      let m = c.match(/^rgba?\\(([^)]+)\\)$/);
      if (m) { const p = m[1].split(/[ ,\\/]+/).filter(Boolean).map(Number);
               return [p[0], p[1], p[2], p.length > 3 ? p[3] : 1]; }
      m = c.match(/^color\\(srgb ([^)]+)\\)$/);
      if (m) { const p = m[1].split(/[ \\/]+/).filter(Boolean).map(Number);
               return [p[0] * 255, p[1] * 255, p[2] * 255, p.length > 3 ? p[3] : 1]; }
      return null;
    };
    const over = (top, bottom) => [0, 1, 2].map((i) => top[i] * top[3] + bottom[i] * (1 - top[3])).concat([1]);
    const background = (el) => {
      const layers = [];
      for (let e = el; e; e = e.parentElement) {
        const c = parse(getComputedStyle(e).backgroundColor);
        if (c && c[3] > 0) { layers.push(c); if (c[3] >= 1) break; }
      }
      let bg = [255, 255, 255, 1];
      for (let i = layers.length - 1; i >= 0; i--) bg = over(layers[i], bg);
      return bg;
    };
    const lum = (c) => {
      const f = (v) => { v /= 255; return v <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4); };
      return 0.2126 * f(c[0]) + 0.7152 * f(c[1]) + 0.0722 * f(c[2]);
    };
    const low = [];
    for (const el of document.querySelectorAll('body *')) {
      const own = [...el.childNodes].some((n) => n.nodeType === 3 && n.textContent.trim() !== '');
      if (!own || el.closest('[disabled], .is-stale, option')) continue;
      const r = el.getBoundingClientRect();
      if (!r.width || !r.height) continue;
      const fg = parse(getComputedStyle(el).color);
      let alpha = fg[3];
      for (let e = el; e; e = e.parentElement) alpha *= parseFloat(getComputedStyle(e).opacity);
      const bg = background(el);
      const text = over([fg[0], fg[1], fg[2], alpha], bg);
      const [a, b] = [lum(text), lum(bg)];
      const ratio = (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);
      if (ratio < 4.5) low.push(`${ratio.toFixed(2)} ${el.className || el.tagName}: ${el.textContent.trim().slice(0, 40)}`);
    }
    return low;
    """

    def shoot(self, name):
        # Past the theme's colour transition, with two frames painted.
        time.sleep(0.3)
        self.driver.execute_async("requestAnimationFrame(() => requestAnimationFrame(arguments[0]))")
        with open(os.path.join(SHOTS, name + ".png"), "wb") as f:
            f.write(self.driver.screenshot_png())

    def test_every_view_in_both_themes_fits_the_window(self):
        os.makedirs(SHOTS, exist_ok=True)
        self.enter("Deploy with key sk-live-4f9a2c7e1b3d and ping ops@example.com or 555-123-4567.\n"
                   "Staging box: 10.20.30.40, card 4111 1111 1111 1111.")
        # A status in the update strip, so the strips are seen with one.
        self.press("Check for Updates")
        wait_for(lambda: f"(couldn't reach {UPDATE_HOST}: " in self.snapshot()["updateStatus"], timeout=60)
        for width, height in [(720, 560), (1200, 860), (1920, 1080)]:
            self.driver.set_window_size(width, height)
            wait_for(lambda: self.driver.execute("return [innerWidth, innerHeight]") == [width, height],
                     what=f"a {width}x{height} window")
            for theme in ("dark", "light"):
                if self.snapshot()["theme"] != theme:
                    self.driver.click(self.driver.find(".theme-button"))
                for view, label in [("sanitize", "Sanitize"), ("restore", "Restore"), ("regex", "Regex Builder"),
                                    ("help", "Help")]:
                    with self.subTest(size=(width, height), theme=theme, view=view):
                        self.press(label)
                        wait_for(lambda: self.snapshot()["view"] == label)
                        self.shoot(f"{view}-{theme}-{width}x{height}")
                        self.assertEqual(self.driver.execute(self.OVERFLOW), [])
                        self.assertEqual(self.driver.execute(self.CONTRAST), [])
                        # The rest of a view that scrolls.
                        if self.driver.execute("const v = document.querySelector('.view');"
                                               " v.scrollTop = v.scrollHeight; return v.scrollTop > 0"):
                            self.shoot(f"{view}-{theme}-{width}x{height}-end")
                            self.assertEqual(self.driver.execute(self.OVERFLOW), [])


class LargeTextTests(InterfaceCase):
    def paste(self, text):
        self.driver.execute("const el = document.querySelector('#raw-prompt'); el.value = arguments[0];"
                            "el.dispatchEvent(new Event('input', {bubbles: true}));", text)

    def output_state(self):
        return self.driver.execute(
            "const out = document.querySelector('.sanitized-output');"
            "return {stale: out.classList.contains('is-stale'), copyDisabled: document.querySelector('.copy-button').disabled,"
            " tail: out.textContent.slice(-30)}")

    def test_a_large_text_is_scanned_on_request_and_shown_out_of_date_until_then(self):
        big = "filler text without secrets " * 4000 + "mail a@b.co"
        self.record()
        self.paste(big)
        note = wait_for(lambda: self.driver.execute(
            "const n = document.querySelector('.large-text'); return n && n.textContent"), what="the large-text note")
        self.assertIn("(112,011 characters)", note)
        # Longer than the live delay: no scan is sent on its own.
        time.sleep(1)
        self.assertEqual([c for c in self.recorded()["calls"] if c["cmd"] == "sanitize_text"], [])
        self.assertEqual(self.output_state()["stale"], True)
        self.assertEqual(self.output_state()["copyDisabled"], True)

        self.press("Scan now")
        done = wait_for(lambda: (lambda s: s if not s["stale"] else None)(self.output_state()), timeout=60,
                        what="the scan to finish")
        self.assertEqual(done, {"stale": False, "copyDisabled": False, "tail": "thout secrets mail [Masked_Email_1]"[-30:]})
        # Another edit makes the result out of date again.
        self.paste(big + " more")
        wait_for(lambda: self.output_state()["stale"], what="the result to be out of date")

        # Back under the limit, live scanning resumes.
        self.paste("mail c@d.co")
        wait_for(lambda: (lambda s: s if not s["stale"] and s["tail"] == "mail [Masked_Email_1]" else None)(
            self.output_state()), what="live scanning to resume")
        self.assertIsNone(self.driver.execute("return document.querySelector('.large-text')"))


if __name__ == "__main__":
    unittest.main(verbosity=2)
