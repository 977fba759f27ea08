"""Starting and stopping quillet processes for the tests."""
import os
import signal
import subprocess

from desktop import find_windows, wait_for, wait_shortcut_released

TITLE = "QuilLET"


class AppProcess:
    def __init__(self, binary, env=None):
        self.binary = binary
        self.process = subprocess.Popen([binary], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                        env=env or os.environ.copy())

    def wait_window(self, timeout=60.0):
        return wait_for(lambda: (find_windows(TITLE, visible_only=True) or [None])[0], timeout,
                        what="the main window")

    def running(self):
        return self.process.poll() is None

    def wait_exit(self, timeout=60.0):
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError(f"{self.binary} did not exit")

    def stderr(self):
        return self.process.stderr.read().decode(errors="replace") if self.process.stderr else ""

    def stop(self):
        if self.running():
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        wait_shortcut_released()
