"""Grabs Ctrl+Shift+V on the X display and holds it until killed, as another
program that already uses the shortcut would."""
from Xlib import X, XK, display

d = display.Display()
root = d.screen().root
keycode = d.keysym_to_keycode(XK.string_to_keysym("v"))
for lock in (0, X.LockMask, X.Mod2Mask, X.LockMask | X.Mod2Mask):
    root.grab_key(keycode, X.ControlMask | X.ShiftMask | lock, False, X.GrabModeAsync, X.GrabModeAsync)
d.sync()
print("holding", flush=True)
while True:
    d.next_event()
