"""Starts quillet repeatedly and measures how long it takes until the window
shows something other than its bare background: the interface's first paint."""
import statistics
import subprocess
import sys
import time

from Xlib import X, display, error

BACKGROUND = (0x14, 0x1A, 0x24)


def painted(d):
    """True once a visible top-level window holds pixels of more than the background colour."""
    root = d.screen().root
    for window in root.query_tree().children:
        try:  # windows come and go while the program starts
            if window.get_attributes().map_state != X.IsViewable:
                continue
            geometry = window.get_geometry()
            if geometry.width < 600 or geometry.height < 400:
                continue
            image = window.get_image(0, 0, geometry.width, min(geometry.height, 120), X.ZPixmap, 0xFFFFFFFF)
        except error.XError:
            continue
        data = image.data
        for offset in range(0, len(data) - 4, 4 * 97):
            b, g, r = data[offset], data[offset + 1], data[offset + 2]
            if (r, g, b) != BACKGROUND and (r, g, b) != (0, 0, 0):
                return True
    return False


def one_run(binary):
    d = display.Display()
    start = time.monotonic()
    process = subprocess.Popen([binary], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        while time.monotonic() - start < 60:
            if painted(d):
                return time.monotonic() - start
            time.sleep(0.01)
        raise RuntimeError("the interface never painted")
    finally:
        process.terminate()
        process.wait()
        d.close()


def main():
    binary, runs = sys.argv[1], int(sys.argv[2])
    times = []
    for run in range(runs):
        elapsed = one_run(binary)
        times.append(elapsed)
        print(f"run {run + 1}: {elapsed * 1000:.0f} ms to the interface's first paint")
    print(f"median: {statistics.median(times) * 1000:.0f} ms over {runs} runs")


if __name__ == "__main__":
    main()
