"""The tray as a tray host would see it: the StatusNotifierItem and its
menu exported over com.canonical.dbusmenu on the application's bus name."""
import time

from gi.repository import GLib

from desktop import dbus_call

BUS_NAME = "dev.quillet.desktop"
ITEM_PATH = "/org/ayatana/NotificationItem/quillet"
MENU_PATH = ITEM_PATH + "/Menu"


def item_property(name):
    return dbus_call(BUS_NAME, ITEM_PATH, "org.freedesktop.DBus.Properties", "Get",
                     GLib.Variant("(ss)", ("org.kde.StatusNotifierItem", name)), "(v)")[0]


def menu_items():
    """[(dbusmenu id, label, enabled)] of the top-level items, in order."""
    _revision, layout = dbus_call(BUS_NAME, MENU_PATH, "com.canonical.dbusmenu", "GetLayout",
                                  GLib.Variant("(iias)", (0, -1, [])), "(u(ia{sv}av))")
    _root_id, _root_props, children = layout
    items = []
    for child_id, props, _grandchildren in children:
        if props.get("visible", True) and props.get("type", "standard") != "separator":
            items.append((child_id, props.get("label", ""), props.get("enabled", True)))
    return items


def click(label):
    for item_id, item_label, _enabled in menu_items():
        if item_label == label:
            dbus_call(BUS_NAME, MENU_PATH, "com.canonical.dbusmenu", "Event",
                      GLib.Variant("(isvu)", (item_id, "clicked", GLib.Variant("s", ""), int(time.time()))))
            return
    raise AssertionError(f"no tray item labelled {label!r}")
