"""A terminal as far as pasting goes: an X window that takes the keyboard
focus and, on Ctrl+Shift+V, asks for the clipboard and prints what it got
as one JSON line. Prints "ready" once it has the focus."""
import json
import sys

from Xlib import X, XK, Xatom, display

d = display.Display()
screen = d.screen()
window = screen.root.create_window(0, 0, 200, 100, 0, screen.root_depth, X.InputOutput, X.CopyFromParent,
                                   event_mask=X.KeyPressMask | X.StructureNotifyMask)
window.set_wm_name("paste target")
window.map()
d.sync()
while d.next_event().type != X.MapNotify:
    pass
window.set_input_focus(X.RevertToParent, X.CurrentTime)
d.sync()
print("ready", flush=True)

CLIPBOARD = d.intern_atom("CLIPBOARD")
UTF8 = d.intern_atom("UTF8_STRING")
PROPERTY = d.intern_atom("PASTE_TARGET")
v = d.keysym_to_keycode(XK.string_to_keysym("v"))
while True:
    event = d.next_event()
    if event.type == X.KeyPress and event.detail == v:
        wanted = X.ControlMask | X.ShiftMask
        if event.state & wanted == wanted:
            window.convert_selection(CLIPBOARD, UTF8, PROPERTY, event.time)
            d.flush()
        else:
            print(json.dumps({"typed": "v"}), flush=True)
    elif event.type == X.SelectionNotify:
        if event.property == X.NONE:
            print(json.dumps({"pasted": None}), flush=True)
        else:
            value = window.get_full_property(PROPERTY, X.AnyPropertyType)
            print(json.dumps({"pasted": value.value.decode() if value else None}), flush=True)
