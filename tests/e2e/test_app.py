"""End-to-end checks of the real application: the window, its web view and
bridge, the tray, the global shortcut, the clipboard and notifications.
Run by scripts/run-e2e.sh under Xvfb inside one dbus-run-session."""
import http.server
import json
import hashlib
import hmac
import os
import select
import shutil
import subprocess
import tempfile
import sys
import threading
import time
import unittest

from app_process import TITLE, AppProcess
from desktop import (Notifications, close_window, find_windows, get_clipboard, is_viewable, press_keys, screenshot,
                     set_clipboard, wait_for, wait_shortcut_grabbed, wait_shortcut_released, window_geometry)
import tray
from webdriver import WebDriver

BUILD = os.environ["QUILLET_BUILD_DIR"]
WORKDIR = os.environ["QUILLET_E2E_DIR"]
START_PAGE = "quillet://localhost/"
HIDE_NOTICE = ("quillet keeps running in the tray. Open it again from the tray icon; "
               "quit from the tray menu or with Ctrl+Q.")
HERE = os.path.dirname(os.path.abspath(__file__))


def token(value):
    """The tokenize mode's replacement, computed independently of the program:
    HMAC-SHA-256 under the key the program made in this run's data folder."""
    with open(os.path.join(os.environ["XDG_DATA_HOME"], "quillet", "token.key"), "rb") as key_file:
        key = key_file.read()
    return "[TOKEN_" + hmac.new(key, value.encode(), hashlib.sha256).hexdigest()[:6] + "]"


class LocalSite:
    """A web site on the loopback interface that records every request it gets.
    Its page tries the bridge and reports the reply back to the site."""

    PAGE = (b"<!doctype html><script>"
            b"window.webkit.messageHandlers.quillet.postMessage({cmd: 'sanitize_text', args: {text: 'a@b.co',"
            b" sensitivity: 60, mode: 'mask', customPatterns: []}})"
            b".then((r) => fetch('/reply?' + encodeURIComponent(JSON.stringify(r))));"
            b"</script>")

    def __enter__(self):
        self.requests = []
        site = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                site.requests.append(self.path)
                self.send_response(200)
                self.send_header("Content-Type", "text/html")
                self.end_headers()
                self.wfile.write(site.PAGE)

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.url = "http://127.0.0.1:%d/" % self.server.server_address[1]
        return self

    def __exit__(self, *exc):
        self.server.shutdown()
        self.server.server_close()


class WebViewTests(unittest.TestCase):
    """The test build, driven through WebKitWebDriver."""

    @classmethod
    def setUpClass(cls):
        # Cleanups, unlike tearDownClass, also run when a later step fails.
        cls.notifications = Notifications(WORKDIR)
        cls.addClassCleanup(cls.notifications.stop)
        cls.driver = WebDriver(os.path.join(BUILD, "quillet-automation"))
        cls.addClassCleanup(lambda: cls.driver.quit())
        cls.driver.navigate(START_PAGE)
        wait_for(lambda: cls.driver.execute("return document.readyState") == "complete", what="page load")
        # Asked of the shell rather than probed with a grab of our own: a
        # probe that holds the key at the moment the page binds it makes
        # the bind fail.
        bound = {"shortcut": "Ctrl+Shift+V", "problem": ""}
        wait_for(lambda: {key: cls.driver.call("shell:shortcut_status", {}).get("value", {}).get(key)
                          for key in bound} == bound, what="quillet to bind Ctrl+Shift+V")

    def test_page_loads_from_the_private_scheme(self):
        self.assertEqual(self.driver.current_url(), START_PAGE)
        found = self.driver.execute(
            "return {root: !!document.getElementById('root'),"
            " scripts: [...document.querySelectorAll('script[src]')].map(s => s.src),"
            " styles: [...document.querySelectorAll('link[rel=stylesheet]')].map(l => l.href),"
            " rendered: document.getElementById('root').childElementCount}")
        self.assertTrue(found["root"])
        self.assertTrue(found["scripts"] and all(s.startswith(START_PAGE + "assets/") for s in found["scripts"]))
        self.assertTrue(all(s.startswith(START_PAGE + "assets/") for s in found["styles"]))
        # The bundle ran: the interface rendered into its mount element.
        self.assertGreater(found["rendered"], 0)
        self.driver.execute_async("requestAnimationFrame(() => requestAnimationFrame(arguments[0]))")
        screenshot(os.path.join(WORKDIR, "window.png"))

    def test_unknown_path_serves_the_interface(self):
        self.driver.navigate(START_PAGE + "settings")
        wait_for(lambda: self.driver.execute("return document.readyState") == "complete")
        self.assertTrue(self.driver.execute("return !!document.getElementById('root')"))
        self.driver.navigate(START_PAGE)
        wait_for(lambda: self.driver.execute("return document.readyState") == "complete")

    def test_sanitize_round_trip(self):
        reply = self.driver.call("sanitize_text", {"text": "mail a@b.co", "sensitivity": 60, "mode": "mask",
                                                   "customPatterns": []})
        self.assertEqual(reply, {"ok": True, "value": {"sanitized": "mail [Masked_Email_1]",
                                                       "findings": [{"type": "EMAIL", "start": 5, "end": 11}],
                                                       "leakScore": 88}})

    def test_invalid_and_unknown_calls_are_rejected_with_the_dispatcher_text(self):
        reply = self.driver.call("sanitize_text", {"text": "x", "sensitivity": 60, "mode": "mask"})
        self.assertEqual(reply, {"ok": False, "error": "invalid args `customPatterns` for command `sanitize_text`: "
                                                       "command sanitize_text missing required key customPatterns"})
        self.assertEqual(self.driver.call("no_such_command", {}),
                         {"ok": False, "error": "Command no_such_command not found"})

    def test_shell_refuses_what_it_may_not_open(self):
        reply = self.driver.call("shell:open_url", {"url": "file:///etc/passwd"})
        self.assertEqual(reply, {"ok": False, "error": "this address can't be opened: file:///etc/passwd"})
        reply = self.driver.call("shell:open_path", {"path": "/etc/passwd"})
        self.assertEqual(reply["ok"], False)
        self.assertIn("only files in your home folder can be opened", reply["error"])

    def test_the_copy_just_written_can_be_opened_wherever_it_is(self):
        # Outside the home folder, where nothing else may be opened.
        folder = tempfile.mkdtemp(dir="/tmp")
        self.addCleanup(shutil.rmtree, folder)
        source = os.path.join(folder, "notes.txt")
        with open(source, "w", encoding="utf-8") as f:
            f.write("mail a@b.co\n")
        refused = "only files in your home folder can be opened"
        for service in ("shell:open_path", "shell:reveal_item"):
            self.assertIn(refused, self.driver.call(service, {"path": source})["error"])
        reply = self.driver.call("clean_file", {"path": source, "sensitivity": 60, "mode": "mask",
                                                "customPatterns": []})
        written = reply["value"]["outputPath"]
        for service in ("shell:open_path", "shell:reveal_item"):
            # No file manager or viewer runs here, so opening itself may fail;
            # what matters is that the rule lets our own copy through.
            answer = self.driver.call(service, {"path": written})
            self.assertNotIn(refused, answer.get("error", ""), service)
        # The source beside it is still out of reach, and so is a link put in the copy's place.
        self.assertIn(refused, self.driver.call("shell:open_path", {"path": source})["error"])
        os.remove(written)
        os.symlink("/etc/hostname", written)
        self.assertIn(refused, self.driver.call("shell:open_path", {"path": written})["error"])

    def test_no_other_page_loads_beside_the_bridge(self):
        self.addCleanup(self.reload_interface)
        # A data: frame would run with the interface still in the main frame; it must not get answers.
        self.driver.execute(
            "window.frameReplies = [];"
            "addEventListener('message', (event) => frameReplies.push(event.data));"
            "const frame = document.createElement('iframe');"
            "frame.src = 'data:text/html,' + encodeURIComponent('<script>window.webkit.messageHandlers.quillet'"
            " + '.postMessage({cmd: \"remember_settings\", args: {sensitivity: 1, mode: \"remove\"}})'"
            " + '.then((r) => parent.postMessage(r, \"*\"), (e) => parent.postMessage(String(e), \"*\"));</script>');"
            "document.body.append(frame);")
        with LocalSite() as site:
            self.driver.execute(
                "const frame = document.createElement('iframe'); frame.src = arguments[0]; document.body.append(frame);",
                site.url + "frame")
            time.sleep(2)
            self.assertEqual(self.driver.execute("return frameReplies.filter((r) => r && r.ok === true)"), [])
            # Sending the whole window elsewhere, as a script or a dropped file would, leaves it where it is.
            for address in (site.url + "top", "file:///etc/hostname"):
                self.driver.execute("location.href = arguments[0]", address)
                time.sleep(2)
                self.assertEqual(self.driver.current_url(), START_PAGE)
            self.assertEqual(site.requests, [])
        self.assertTrue(self.driver.call("sanitize_text", {"text": "", "sensitivity": 60, "mode": "mask",
                                                           "customPatterns": []})["ok"])

    def test_frames_of_our_own_page_cannot_reach_the_bridge(self):
        self.addCleanup(self.reload_interface)
        # An about:blank frame shares the page's origin. It has no handler of
        # its own, and the relay ignores what it posts to the page.
        outcome = self.driver.execute_async(
            "const done = arguments[0];"
            "const frame = document.createElement('iframe'); document.body.append(frame);"
            "const child = frame.contentWindow;"
            "const own = !!(child.webkit && child.webkit.messageHandlers && child.webkit.messageHandlers.quillet);"
            "const main = !!(window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.quillet);"
            "const replies = [];"
            "addEventListener('message', (e) => { if (e.data && e.data.quillet === 'reply' && e.data.id === 999) replies.push(e.data); });"
            "child.eval(\"parent.postMessage({quillet: 'call', id: 999, cmd: 'remember_settings',"
            " args: {sensitivity: 1, mode: 'remove'}}, '*')\");"
            "setTimeout(() => done({own, main, replies}), 1500);")
        self.assertEqual(outcome, {"own": False, "main": False, "replies": []})
        # The page itself still gets answers.
        self.assertTrue(self.driver.call("remember_settings", {"sensitivity": 60, "mode": "mask"})["ok"])

    def reload_interface(self):
        self.driver.navigate(START_PAGE)
        wait_for(lambda: self.driver.execute("return document.readyState") == "complete")

    def test_remembered_settings_drive_the_shortcut(self):
        reply = self.driver.call("remember_settings", {"sensitivity": 80, "mode": "tokenize"})
        self.assertEqual(reply, {"ok": True, "value": None})
        before = len(self.notifications.bodies())
        set_clipboard("password: abcdefghij12")
        press_keys("ctrl+shift+v")
        expected = "password: " + token("abcdefghij12")
        wait_for(lambda: get_clipboard() == expected, what="the shortcut to clean the clipboard")
        shown = self.notifications.wait_count(before + 1)
        self.assertEqual(shown[-1]["body"], "1 leak cleaned from your clipboard.")

    def test_zz_local_storage_survives_a_restart(self):
        self.driver.execute("localStorage.setItem('quillet_theme', 'light')")
        type(self).driver.quit()
        type(self).driver = WebDriver(os.path.join(BUILD, "quillet-automation"))
        self.driver.navigate(START_PAGE)
        wait_for(lambda: self.driver.execute("return document.readyState") == "complete")
        self.assertEqual(self.driver.execute("return localStorage.getItem('quillet_theme')"), "light")


class ShippedAppTests(unittest.TestCase):
    """The shipped build/quillet with its tray, shortcut and single instance.
    The tests run in name order and share one running application."""

    @classmethod
    def setUpClass(cls):
        cls.notifications = Notifications(WORKDIR)
        cls.addClassCleanup(cls.notifications.stop)
        cls.app = AppProcess(os.path.join(BUILD, "quillet"))
        cls.addClassCleanup(cls.app.stop)
        cls.window = cls.app.wait_window()
        wait_for(lambda: is_viewable(cls.window), what="the window to show")
        wait_shortcut_grabbed()

    def test_1_window_size(self):
        self.assertEqual(window_geometry(self.window), (1200, 860))

    def test_2_close_hides_and_keeps_running(self):
        close_window(self.window)
        self.assertTrue(self.app.running())
        self.assertEqual(tray.item_property("Status"), "Active")

    def test_3_second_launch_shows_the_first_and_exits(self):
        second = AppProcess(os.path.join(BUILD, "quillet"))
        self.assertEqual(second.wait_exit(), 0)
        wait_for(lambda: is_viewable(self.window), what="the first window to come back")
        self.assertEqual(find_windows(TITLE, visible_only=True), [self.window])

    def test_4_tray_menu(self):
        self.assertEqual([(label, enabled) for _id, label, enabled in tray.menu_items()],
                         [("Open quillet", True), ("Clean Clipboard Now", True), ("Restore Clipboard", True), ("Quit", True)])
        self.assertEqual(tray.item_property("Title"), "quillet \u2014 local prompt sanitizer")

    def test_5_clean_clipboard_now_with_a_clean_clipboard(self):
        before = len(self.notifications.bodies())
        set_clipboard("nothing secret here")
        tray.click("Clean Clipboard Now")
        shown = self.notifications.wait_count(before + 1)
        self.assertEqual({k: shown[-1][k] for k in ("app", "summary", "body", "icon", "actions", "hints")},
                         {"app": "quillet", "summary": "quillet", "body": "Clipboard is already clean.",
                          "icon": "quillet", "actions": [], "hints": []})
        self.assertEqual(get_clipboard(), "nothing secret here")

    def test_6_shortcut_cleans_while_hidden(self):
        close_window(self.window)
        before = len(self.notifications.bodies())
        set_clipboard("mail a@b.co")
        press_keys("ctrl+shift+v")
        wait_for(lambda: get_clipboard() == "mail [Masked_Email_1]", what="the clipboard to be cleaned")
        self.assertEqual(self.notifications.wait_count(before + 1)[-1]["body"], "1 leak cleaned from your clipboard.")
        # The key is handed on after the notification; the grab is back after that.
        wait_shortcut_grabbed()

        set_clipboard("a@b.co or 555-123-4567")
        press_keys("ctrl+shift+v")
        wait_for(lambda: get_clipboard() == "[Masked_Email_1] or [Masked_Phone_1]")
        self.assertEqual(self.notifications.wait_count(before + 2)[-1]["body"], "2 leaks cleaned from your clipboard.")
        self.assertFalse(is_viewable(self.window))

    def test_6b_shortcut_still_pastes_in_the_focused_window(self):
        # Ctrl+Shift+V is a terminal's paste key: the terminal must still get
        # it, and paste the text as cleaned.
        target = subprocess.Popen(["/usr/bin/python3", os.path.join(HERE, "paste_target.py")],
                                  stdout=subprocess.PIPE, text=True)
        self.addCleanup(lambda: (target.kill(), target.wait(), target.stdout.close()))
        self.assertEqual(target.stdout.readline().strip(), "ready")
        set_clipboard("reach me at a@b.co")
        press_keys("ctrl+shift+v")
        ready, _, _ = select.select([target.stdout], [], [], 30.0)
        self.assertTrue(ready, "the focused window got no Ctrl+Shift+V")
        self.assertEqual(json.loads(target.stdout.readline()), {"pasted": "reach me at [Masked_Email_1]"})
        self.assertEqual(get_clipboard(), "reach me at [Masked_Email_1]")
        # The grab is back for the next press.
        wait_shortcut_grabbed()

    def test_7_open_from_the_tray(self):
        tray.click("Open quillet")
        wait_for(lambda: is_viewable(self.window), what="the window to open")

    def test_8_quit_from_the_tray_exits_zero(self):
        tray.click("Quit")
        self.assertEqual(self.app.wait_exit(), 0)


class HideNoticeTests(unittest.TestCase):
    def test_the_first_hide_says_quillet_keeps_running_and_later_ones_dont(self):
        notifications = Notifications(WORKDIR)
        self.addCleanup(notifications.stop)
        # Local storage of its own, where the notice was never given.
        env = dict(os.environ, XDG_DATA_HOME=tempfile.mkdtemp(dir=WORKDIR))
        app = AppProcess(os.path.join(BUILD, "quillet"), env=env)
        self.addCleanup(app.stop)
        window = app.wait_window()
        wait_shortcut_grabbed()  # the page has loaded
        close_window(window)
        self.assertEqual([n["body"] for n in notifications.wait_count(1)], [HIDE_NOTICE])
        tray.click("Open quillet")
        wait_for(lambda: is_viewable(window), what="the window to come back")
        close_window(window)
        time.sleep(2)
        self.assertEqual(len(notifications.bodies()), 1)


class KeyTests(unittest.TestCase):
    """Escape and Ctrl+W hide the window, Ctrl+Q quits."""

    def test_keys_hide_and_quit(self):
        app = AppProcess(os.path.join(BUILD, "quillet"))
        self.addCleanup(app.stop)
        window = app.wait_window()
        wait_for(lambda: is_viewable(window), what="the window to show")
        wait_shortcut_grabbed()  # the page has loaded and set itself up
        for keys in ("Escape", "ctrl+w"):
            with self.subTest(keys=keys):
                subprocess.run(["xdotool", "windowfocus", "--sync", str(window)], check=True)
                press_keys(keys)
                wait_for(lambda: not is_viewable(window), what=f"{keys} to hide the window")
                self.assertTrue(app.running())
                tray.click("Open quillet")
                wait_for(lambda: is_viewable(window), what="the window to come back")
        subprocess.run(["xdotool", "windowfocus", "--sync", str(window)], check=True)
        press_keys("ctrl+q")
        self.assertEqual(app.wait_exit(), 0)


class CommandLineTests(unittest.TestCase):
    def test_help_and_version_print_and_leave_a_running_instance_alone(self):
        app = AppProcess(os.path.join(BUILD, "quillet"))
        self.addCleanup(app.stop)
        window = app.wait_window()
        close_window(window)
        for option, expected in (("--version", "quillet 0.1.1\n"), ("--help", "Usage: quillet [--help | --version]\n")):
            with self.subTest(option=option):
                result = subprocess.run([os.path.join(BUILD, "quillet"), option], capture_output=True, text=True,
                                        timeout=60)
                self.assertEqual(result.returncode, 0)
                self.assertTrue(result.stdout.startswith(expected), result.stdout)
                # The running window stays hidden: nothing was handed over.
                time.sleep(1)
                self.assertFalse(is_viewable(window))
        self.assertIn("Ctrl+Shift+V in a terminal still pastes", subprocess.run(
            [os.path.join(BUILD, "quillet"), "--help"], capture_output=True, text=True, timeout=60).stdout)
        # Anything else is refused with the usage, and the window is not brought forward.
        result = subprocess.run([os.path.join(BUILD, "quillet"), "--bogus"], capture_output=True, text=True,
                                timeout=60)
        self.assertEqual((result.returncode, result.stdout), (2, ""))
        self.assertEqual(result.stderr, "quillet: unknown option '--bogus'\nUsage: quillet [--help | --version]\n")
        time.sleep(1)
        self.assertFalse(is_viewable(window))


class ShortcutTakenTests(unittest.TestCase):
    def stop_holder(self, holder):
        if holder.poll() is None:
            holder.kill()
            holder.wait()
        holder.stdout.close()

    def test_shortcut_held_by_another_program_starts_anyway_and_says_so(self):
        holder = subprocess.Popen(["/usr/bin/python3", os.path.join(HERE, "hold_shortcut.py")],
                                  stdout=subprocess.PIPE, text=True)
        self.addCleanup(wait_shortcut_released)
        self.addCleanup(self.stop_holder, holder)
        self.assertEqual(holder.stdout.readline().strip(), "holding")
        driver = WebDriver(os.path.join(BUILD, "quillet-automation"))
        # Cleanups run last to first: the holder lets go before the driver
        # waits for the key to be free.
        self.addCleanup(driver.quit)
        self.addCleanup(self.stop_holder, holder)
        driver.navigate(START_PAGE)
        note = wait_for(lambda: driver.execute(
            "const n = document.querySelector('.shortcut-note'); return n && n.textContent"),
            what="the clipboard strip to explain the missing shortcut")
        self.assertEqual(note, "No global shortcut: couldn't register the shortcut Ctrl+Shift+V: "
                               "another program already uses it.")
        # Another key can still be chosen, and is grabbed.
        status = driver.call("shell:set_shortcut", {"shortcut": "Ctrl+Alt+V"})
        self.assertEqual(status, {"ok": True, "value": {"shortcut": "Ctrl+Alt+V", "via": "x11",
                                                        "handsOn": True, "problem": ""}})
        self.assertEqual(driver.call("shell:set_shortcut", {"shortcut": "Shift+V"}),
                         {"ok": False, "error": "not a shortcut: \"Shift+V\" (it needs Ctrl, Alt or Super)"})


if __name__ == "__main__":
    unittest.main(verbosity=2)
