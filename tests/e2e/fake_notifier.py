"""A small notification server for the tests: owns org.freedesktop.Notifications
on the session bus and appends every notification it receives to a file, one
JSON object per line: {"app": ..., "summary": ..., "body": ..., "icon": ...,
"actions": [...], "hints": [...], "timeout": ...}."""
import json
import sys

from gi.repository import Gio, GLib

INTERFACE = """
<node>
  <interface name="org.freedesktop.Notifications">
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/><arg type="u" direction="out"/>
    </method>
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
    </method>
  </interface>
</node>
"""


def main(record_path):
    node = Gio.DBusNodeInfo.new_for_xml(INTERFACE)
    counter = [0]

    def on_call(connection, sender, path, interface, method, params, invocation):
        if method == "Notify":
            app, _replaces, icon, summary, body, actions, hints, timeout = params.unpack()
            with open(record_path, "a", encoding="utf-8") as record:
                record.write(json.dumps({"app": app, "summary": summary, "body": body, "icon": icon,
                                         "actions": actions, "hints": sorted(hints), "timeout": timeout}) + "\n")
            counter[0] += 1
            invocation.return_value(GLib.Variant("(u)", (counter[0],)))
        elif method == "GetCapabilities":
            invocation.return_value(GLib.Variant("(as)", (["body"],)))
        else:
            invocation.return_value(GLib.Variant("(ssss)", ("fake", "tests", "1", "1.2")))

    def on_bus(connection, _name):
        connection.register_object("/org/freedesktop/Notifications", node.interfaces[0], on_call)

    def on_name(_connection, _name):
        print("ready", flush=True)

    loop = GLib.MainLoop()
    # A server left running by an earlier test gives the name up to a new one
    # and ends, rather than keeping it and leaving the new one waiting.
    Gio.bus_own_name(Gio.BusType.SESSION, "org.freedesktop.Notifications",
                     Gio.BusNameOwnerFlags.ALLOW_REPLACEMENT | Gio.BusNameOwnerFlags.REPLACE,
                     on_bus, on_name, lambda _connection, _name: loop.quit())
    loop.run()


if __name__ == "__main__":
    main(sys.argv[1])
