"""A desktop portal with only the GlobalShortcuts interface, for the tests:
owns org.freedesktop.portal.Desktop on the session bus, answers
CreateSession and BindShortcuts as a desktop that accepts the key would,
and appends every bind request to a file as one JSON line:
{"session": ..., "shortcuts": [[id, {"description": ..., "preferred_trigger": ...}]]}.
Prints "ready" once it owns the name."""
import json
import sys

from gi.repository import Gio, GLib

PATH = "/org/freedesktop/portal/desktop"
INTERFACE = """
<node>
  <interface name="org.freedesktop.portal.GlobalShortcuts">
    <method name="CreateSession">
      <arg type="a{sv}" direction="in"/><arg type="o" direction="out"/>
    </method>
    <method name="BindShortcuts">
      <arg type="o" direction="in"/><arg type="a(sa{sv})" direction="in"/>
      <arg type="s" direction="in"/><arg type="a{sv}" direction="in"/><arg type="o" direction="out"/>
    </method>
    <signal name="Activated">
      <arg type="o"/><arg type="s"/><arg type="t"/><arg type="a{sv}"/>
    </signal>
    <property name="version" type="u" access="read"/>
  </interface>
</node>
"""


def main(record_path):
    node = Gio.DBusNodeInfo.new_for_xml(INTERFACE)

    def respond(connection, sender, token, results):
        name = sender[1:].replace(".", "_")
        request = f"{PATH}/request/{name}/{token}"
        # The answer comes after the call has returned, as a real portal's does.
        GLib.idle_add(lambda: connection.emit_signal(sender, request, "org.freedesktop.portal.Request", "Response",
                                                     GLib.Variant("(ua{sv})", (0, results))) and False)
        return request

    def on_call(connection, sender, _path, _interface, method, params, invocation):
        if method == "CreateSession":
            options = params.unpack()[0]
            name = sender[1:].replace(".", "_")
            session = f"{PATH}/session/{name}/{options['session_handle_token']}"
            request = respond(connection, sender, options["handle_token"],
                              {"session_handle": GLib.Variant("s", session)})
            invocation.return_value(GLib.Variant("(o)", (request,)))
        elif method == "BindShortcuts":
            session, shortcuts, _parent, options = params.unpack()
            with open(record_path, "a", encoding="utf-8") as record:
                record.write(json.dumps({"session": session, "shortcuts": shortcuts}) + "\n")
            bound = [(sid, {"description": GLib.Variant("s", props.get("description", "")),
                            "trigger_description": GLib.Variant("s", props.get("preferred_trigger", ""))})
                     for sid, props in shortcuts]
            request = respond(connection, sender, options["handle_token"],
                              {"shortcuts": GLib.Variant("a(sa{sv})", bound)})
            invocation.return_value(GLib.Variant("(o)", (request,)))

    def on_get(_connection, _sender, _path, _interface, _name):
        return GLib.Variant("u", 1)

    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    bus.register_object(PATH, node.interfaces[0], on_call, on_get, None)
    loop = GLib.MainLoop()
    Gio.bus_own_name_on_connection(bus, "org.freedesktop.portal.Desktop", Gio.BusNameOwnerFlags.NONE,
                                   lambda *_: print("ready", flush=True), lambda *_: loop.quit())
    loop.run()


if __name__ == "__main__":
    main(sys.argv[1])
