"""A minimal W3C WebDriver client for WebKitWebDriver driving quillet-automation."""
import base64
import json
import socket
import subprocess
import time
import urllib.error
import urllib.request

from desktop import wait_shortcut_released


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class WebDriver:
    def __init__(self, binary):
        self.binary = binary
        self.port = free_port()
        self.driver = subprocess.Popen(["WebKitWebDriver", f"--port={self.port}"],
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.base = f"http://127.0.0.1:{self.port}"
        # A driver or browser left behind by a failed start would outlive the
        # test class; end both before the error goes on.
        try:
            deadline = time.monotonic() + 60
            while True:
                try:
                    self._request("GET", "/status")
                    break
                except (urllib.error.URLError, ConnectionError):
                    if time.monotonic() > deadline:
                        raise
                    time.sleep(0.1)
            caps = {"capabilities": {"alwaysMatch": {"webkitgtk:browserOptions": {"binary": binary, "args": []}}}}
            self.session = self._request("POST", "/session", caps, timeout=180)["value"]["sessionId"]
        except BaseException:
            self._stop_processes()
            raise

    def _request(self, method, path, body=None, timeout=60):
        data = json.dumps(body).encode() if body is not None else None
        request = urllib.request.Request(self.base + path, data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=timeout) as response:
                return json.loads(response.read())
        except urllib.error.HTTPError as error:
            raise AssertionError(f"WebDriver {method} {path}: {error.read().decode()}")

    def _session(self, method, path, body=None):
        return self._request(method, f"/session/{self.session}{path}", body)["value"]

    def navigate(self, url):
        self._session("POST", "/url", {"url": url})

    def current_url(self):
        return self._session("GET", "/url")

    def execute(self, script, *args):
        return self._session("POST", "/execute/sync", {"script": script, "args": list(args)})

    def execute_async(self, script, *args):
        return self._session("POST", "/execute/async", {"script": script, "args": list(args)})

    # Elements, by CSS selector or XPath, through the W3C endpoints: clicks
    # and keys arrive as real input events, as a user's would.
    ELEMENT = "element-6066-11e4-a52e-4f735466cecf"

    def find(self, value, using="css selector"):
        return self._session("POST", "/element", {"using": using, "value": value})[self.ELEMENT]

    def find_all(self, value, using="css selector"):
        found = self._session("POST", "/elements", {"using": using, "value": value})
        return [element[self.ELEMENT] for element in found]

    def click(self, element):
        self._session("POST", f"/element/{element}/click", {})

    def send_keys(self, element, text):
        self._session("POST", f"/element/{element}/value", {"text": text})

    def clear(self, element):
        self._session("POST", f"/element/{element}/clear", {})

    def text(self, element):
        return self._session("GET", f"/element/{element}/text")

    def set_window_size(self, width, height):
        return self._session("POST", "/window/rect", {"width": width, "height": height})

    def screenshot_png(self):
        """The web view's contents as PNG bytes."""
        return base64.b64decode(self._session("GET", "/screenshot"))

    def call(self, name, args):
        """Posts one call on the page's bridge and returns the reply envelope."""
        return self.execute_async(
            "const done = arguments[arguments.length - 1];"
            "window.quilletBridge.postMessage({cmd: arguments[0], args: arguments[1]})"
            ".then(done, (error) => done({rejected: String(error)}));", name, args)

    def quit(self):
        """Ends the session and the application. Closing only hides quillet's
        window, so the driver's own close answers "no such window" and the
        process is ended here, as its Quit item would."""
        try:
            self._request("DELETE", f"/session/{self.session}")
        except (AssertionError, OSError):
            pass  # the driver is gone already
        self._stop_processes()

    def _stop_processes(self):
        subprocess.run(["pkill", "-TERM", "-f", "^" + self.binary], check=False)
        deadline = time.monotonic() + 10
        while subprocess.run(["pgrep", "-f", "^" + self.binary], capture_output=True).returncode == 0:
            if time.monotonic() > deadline:
                subprocess.run(["pkill", "-KILL", "-f", "^" + self.binary], check=False)
                break
            time.sleep(0.1)
        self.driver.terminate()
        self.driver.wait()
        wait_shortcut_released()
