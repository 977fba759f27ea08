"""quillet on a Wayland desktop without any X display: a headless weston,
the tray, and the global shortcut through the GlobalShortcuts portal (a
fake one here: Debian 12's portal has no such interface) or, without one,
no shortcut at all and saying so. Run by scripts/run-e2e.sh."""
import json
import os
import select
import shutil
import subprocess
import tempfile
import time
import unittest

from desktop import wait_for
import tray
from webdriver import WebDriver

BUILD = os.environ["QUILLET_BUILD_DIR"]
WORKDIR = os.environ["QUILLET_E2E_DIR"]
HERE = os.path.dirname(os.path.abspath(__file__))
START_PAGE = "quillet://localhost/"
SOCKET = "wayland-quillet"


@unittest.skipUnless(shutil.which("weston"), "weston is not installed")
class WaylandTests(unittest.TestCase):
    """Each test runs with DISPLAY unset and a headless weston as the only display."""

    @classmethod
    def setUpClass(cls):
        runtime = os.environ["XDG_RUNTIME_DIR"]
        cls.weston = subprocess.Popen(["weston", "--backend=headless-backend.so", f"--socket={SOCKET}",
                                       "--idle-time=0"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        cls.addClassCleanup(lambda: (cls.weston.terminate(), cls.weston.wait()))
        wait_for(lambda: os.path.exists(os.path.join(runtime, SOCKET)), timeout=30, what="weston")
        cls.saved_display = os.environ.pop("DISPLAY")
        os.environ["WAYLAND_DISPLAY"] = SOCKET
        # Local storage of its own: a first start, with no shortcut chosen yet.
        cls.saved_data_home = os.environ["XDG_DATA_HOME"]
        os.environ["XDG_DATA_HOME"] = tempfile.mkdtemp(dir=WORKDIR)
        cls.addClassCleanup(cls.restore_display)

    @classmethod
    def restore_display(cls):
        os.environ["DISPLAY"] = cls.saved_display
        os.environ["XDG_DATA_HOME"] = cls.saved_data_home
        os.environ.pop("WAYLAND_DISPLAY", None)

    def start_portal(self):
        record = os.path.join(WORKDIR, "portal.jsonl")
        open(record, "w").close()
        portal = subprocess.Popen(["/usr/bin/python3", os.path.join(HERE, "fake_portal.py"), record],
                                  stdout=subprocess.PIPE, text=True)
        self.addCleanup(lambda: (portal.kill(), portal.wait(), portal.stdout.close()))
        ready, _, _ = select.select([portal.stdout], [], [], 30.0)
        self.assertTrue(ready and portal.stdout.readline().strip() == "ready", "the fake portal did not start")
        return record

    def help_text(self):
        result = subprocess.run([os.path.join(BUILD, "quillet"), "--help"], capture_output=True, text=True, timeout=60)
        self.assertEqual(result.returncode, 0)
        return result.stdout

    @staticmethod
    def tray_active():
        try:
            return tray.item_property("Status") == "Active"
        except Exception:  # not on the bus yet
            return False

    def test_1_starts_without_a_shortcut_and_says_so(self):
        self.assertIn("not available: this desktop offers no way to bind a global shortcut", self.help_text())
        app = subprocess.Popen([os.path.join(BUILD, "quillet")], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        try:
            # Running, with its tray, and no X display anywhere.
            wait_for(self.tray_active, timeout=60, what="the tray icon")
            self.assertIsNone(app.poll())
            tray.click("Quit")
            self.assertEqual(app.wait(timeout=60), 0)
        finally:
            if app.poll() is None:
                app.kill()
                app.wait()
            app.stdout.close()
            app.stderr.close()

    def test_2_the_portal_binds_the_chosen_key(self):
        record = self.start_portal()
        self.assertIn("bound through the desktop's GlobalShortcuts portal", self.help_text())
        driver = WebDriver(os.path.join(BUILD, "quillet-automation"))
        # The driver's own clean-up looks at the X display, so it ends last.
        self.addCleanup(driver.quit)
        self.addCleanup(lambda: os.environ.__setitem__("DISPLAY", self.saved_display))
        driver.navigate(START_PAGE)
        # Through the portal the key can't be passed on, so the first start asks.
        ask = wait_for(lambda: driver.execute(
            "const a = document.querySelector('.shortcut-ask-text'); return a && a.textContent"),
            timeout=60, what="the question which shortcut to use")
        self.assertIn("on this desktop quillet can't pass it on after cleaning", ask)
        driver.click(driver.find("button[data-shortcut='Ctrl+Alt+V']"))
        status = wait_for(lambda: driver.execute(
            "const n = document.querySelector('.clipboard-strip .shortcut'); return n && n.textContent"),
            timeout=30, what="the strip to name the bound key")
        self.assertEqual(status, "CTRL+ALT+v")
        binds = [json.loads(line) for line in open(record, encoding="utf-8") if line.strip()]
        self.assertEqual(binds[-1]["shortcuts"], [["clean-clipboard", {"description": "Clean the clipboard",
                                                                      "preferred_trigger": "CTRL+ALT+v"}]])
        self.assertEqual(driver.execute("return localStorage.getItem('quillet_shortcut')"), "Ctrl+Alt+V")


if __name__ == "__main__":
    unittest.main(verbosity=2)
