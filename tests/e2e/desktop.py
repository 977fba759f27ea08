"""The desktop as the tests see it: X windows, the clipboard, keys, the
session bus and processes, all through real tools and services."""
import json
import os
import select
import subprocess
import time

from gi.repository import Gio, GLib
from Xlib import X, XK, display, error, protocol


def wait_for(predicate, timeout=60.0, interval=0.1, what="condition"):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(interval)
    raise AssertionError(f"timed out waiting for {what}")


def find_windows(title, visible_only=False):
    command = ["xdotool", "search"] + (["--onlyvisible"] if visible_only else []) + ["--name", f"^{title}$"]
    result = subprocess.run(command, capture_output=True, text=True)
    return [int(line) for line in result.stdout.split()]


def is_viewable(window_id):
    d = display.Display()
    try:
        return d.create_resource_object("window", window_id).get_attributes().map_state == X.IsViewable
    finally:
        d.close()


def window_geometry(window_id):
    d = display.Display()
    try:
        geometry = d.create_resource_object("window", window_id).get_geometry()
        return geometry.width, geometry.height
    finally:
        d.close()


def send_delete_window(window_id):
    """Asks the window to close, as a window manager's close button does."""
    d = display.Display()
    try:
        window = d.create_resource_object("window", window_id)
        protocols = d.intern_atom("WM_PROTOCOLS")
        delete = d.intern_atom("WM_DELETE_WINDOW")
        event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                             data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        window.send_event(event, event_mask=0)
        d.flush()
    finally:
        d.close()


def close_window(window_id, timeout=60.0):
    """Closes the window as a user would and waits until it is no longer shown.
    GTK can drop a close request that arrives while the window is still
    starting up, so the request is repeated, as a user would click again."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        send_delete_window(window_id)
        try:
            wait_for(lambda: not is_viewable(window_id), timeout=2.0)
            return
        except AssertionError:
            continue
    raise AssertionError("timed out waiting for the window to hide")


def shortcut_is_free():
    """Whether another program could grab Ctrl+Shift+V right now."""
    d = display.Display()
    try:
        root = d.screen().root
        keycode = d.keysym_to_keycode(XK.string_to_keysym("v"))
        refused = error.CatchError(error.BadAccess)
        root.grab_key(keycode, X.ControlMask | X.ShiftMask, False, X.GrabModeAsync, X.GrabModeAsync, onerror=refused)
        d.sync()
        return refused.get_error() is None
    finally:
        d.close()  # lets go of our own grab


def wait_shortcut_released(timeout=30.0):
    """The X server drops an ended program's grabs only once it has handled
    the closed connection, which can trail the exit; a program started before
    then cannot take the shortcut and fails to start."""
    wait_for(shortcut_is_free, timeout, what="Ctrl+Shift+V to be released")


def wait_shortcut_grabbed(timeout=60.0):
    """The shell binds the shortcut once the interface has told it which key
    the user chose; keys pressed before then go elsewhere."""
    wait_for(lambda: not shortcut_is_free(), timeout, what="quillet to grab Ctrl+Shift+V")


def set_clipboard(text):
    # xclip stays running to serve the selection; its output must not be a pipe.
    process = subprocess.Popen(["xclip", "-selection", "clipboard", "-i"], stdin=subprocess.PIPE,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    process.communicate(text.encode())
    # The parent xclip exits before its background child has claimed the
    # selection, so wait until the clipboard really serves the new text.
    wait_for(lambda: get_clipboard() == text, timeout=15.0, what="the clipboard to hold the new text")


def get_clipboard():
    result = subprocess.run(["xclip", "-selection", "clipboard", "-o"], capture_output=True, timeout=10)
    return result.stdout.decode() if result.returncode == 0 else None


def press_keys(keys):
    subprocess.run(["xdotool", "key", keys], check=True)


def screenshot(path):
    subprocess.run(["import", "-window", "root", path], check=True)


def session_bus():
    return Gio.bus_get_sync(Gio.BusType.SESSION, None)


def dbus_call(bus_name, path, interface, method, params=None, reply_type=None):
    bus = session_bus()
    return bus.call_sync(bus_name, path, interface, method, params,
                         GLib.VariantType(reply_type) if reply_type else None,
                         Gio.DBusCallFlags.NONE, 5000, None).unpack()


def name_has_owner(name):
    return dbus_call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                     "NameHasOwner", GLib.Variant("(s)", (name,)), "(b)")[0]


class Notifications:
    """Runs the fake notification server and reads what it recorded."""

    def __init__(self, workdir):
        self.path = os.path.join(workdir, "notifications.jsonl")
        open(self.path, "w").close()
        here = os.path.dirname(os.path.abspath(__file__))
        self.process = subprocess.Popen(["/usr/bin/python3", os.path.join(here, "fake_notifier.py"), self.path],
                                        stdout=subprocess.PIPE, text=True)
        ready, _, _ = select.select([self.process.stdout], [], [], 30.0)
        if not ready or self.process.stdout.readline().strip() != "ready":
            self.stop()
            raise AssertionError("the notification server did not start")

    def bodies(self):
        with open(self.path, encoding="utf-8") as record:
            return [json.loads(line) for line in record if line.strip()]

    def wait_count(self, count, timeout=15.0):
        return wait_for(lambda: len(self.bodies()) >= count and self.bodies(), timeout,
                        what=f"{count} notifications")

    def stop(self):
        self.process.kill()
        self.process.wait()
        self.process.stdout.close()
