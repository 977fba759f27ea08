"""The window's largest delay in answering while a long PDF is cleaned.

Run by bench/window_delay.sh inside Xvfb and a private session bus. Two
probes, each first with the window idle and then while clean_file works on
a PDF of many pages: the page posts a trivial command on the bridge every
50 ms and times each answer (the window's thread relays every call), and
WebDriver clicks the theme button and times each click until the page has
handled it. Prints figures; never passes or fails.
"""
import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
from webdriver import WebDriver  # noqa: E402

BUILD = os.environ["QUILLET_BUILD_DIR"]
PAGES = int(os.environ.get("QUILLET_BENCH_PAGES", "100000"))

# Posts file_clean_progress every 50 ms for `ms` and answers the round trips.
PROBE = """
const [ms] = arguments;
const done = arguments[arguments.length - 1];
const delays = [];
const end = performance.now() + ms;
const next = () => {
  if (performance.now() >= end) return done(delays);
  const sent = performance.now();
  window.quilletBridge.postMessage({cmd: 'file_clean_progress', args: {}}).then(() => {
    delays.push(performance.now() - sent);
    setTimeout(next, 50);
  });
};
next();
"""

START_CLEAN = """
const [path] = arguments;
window.__cleanDone = null;
const started = performance.now();
window.quilletBridge.postMessage({cmd: 'clean_file',
  args: {path, sensitivity: 50, mode: 'mask', customPatterns: []}})
  .then((reply) => { window.__cleanDone = {reply, ms: performance.now() - started}; });
"""


def summary(label, delays):
    delays = sorted(delays)
    if not delays:
        print(f"{label:38s} no samples")
        return
    p99 = delays[min(len(delays) - 1, int(len(delays) * 0.99))]
    print(f"{label:38s} n={len(delays):4d}  median {delays[len(delays) // 2]:7.1f} ms  "
          f"p99 {p99:7.1f} ms  max {delays[-1]:7.1f} ms")


def click_delays(driver, seconds):
    button = driver.find(".theme-button")
    delays = []
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        start = time.monotonic()
        driver.click(button)
        delays.append((time.monotonic() - start) * 1000)
        time.sleep(0.05)
    return delays


def main():
    work = tempfile.mkdtemp(dir=os.environ["HOME"])
    source = os.path.join(work, "many.pdf")
    subprocess.run([sys.executable, os.path.join(HERE, "..", "scripts", "make_many_page_pdf.py"), source,
                    str(PAGES)], check=True)
    driver = WebDriver(os.path.join(BUILD, "quillet-automation"))
    try:
        driver.navigate("quillet://localhost/")
        while driver.execute("return document.readyState") != "complete":
            time.sleep(0.1)
        time.sleep(1)
        summary("bridge round trip, idle", driver.execute_async(PROBE, 5000))
        summary("WebDriver click, idle", click_delays(driver, 5))
        driver.execute(START_CLEAN, source)
        time.sleep(1)
        summary(f"bridge round trip, cleaning {PAGES} pages", driver.execute_async(PROBE, 20000))
        summary(f"WebDriver click, cleaning {PAGES} pages", click_delays(driver, 10))
        running = driver.call("file_clean_progress", {})
        print(f"progress after the probes: {running.get('value')}")
        driver.call("cancel_file_clean", {})
        deadline = time.monotonic() + 120
        while driver.execute("return window.__cleanDone") is None and time.monotonic() < deadline:
            time.sleep(0.2)
        answer = driver.execute("return window.__cleanDone")
        print(f"clean_file answered after cancel: {answer}")
    finally:
        driver.quit()


if __name__ == "__main__":
    main()
