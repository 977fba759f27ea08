/*
 * Sends each notification as one D-Bus call that nobody waits on: it has no callback, so its
 * outcome is dropped. Getting the bus is the one step that may block, and without a bus nothing is
 * sent.
 */
#include "app/shell/notifications.hpp"

#include <gio/gio.h>

#include <string>

#include "app/shell/gobject_ptr.hpp"

namespace quillet {

void DesktopNotifications::notify(std::string_view title, std::string_view body) {
  GError* raw_error = nullptr;
  GObjectPtr<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &raw_error));
  GErrorPtr error(raw_error);
  if (!bus) return;
  // A string_view need not end in a NUL, while g_variant_new reads C strings, so both texts get a
  // terminated copy.
  const std::string title_text(title);
  const std::string body_text(body);
  // Application name, no replaced notification, the installed application
  // icon, no actions, no hints, the server's default timeout.
  g_dbus_connection_call(bus.get(), "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                         "org.freedesktop.Notifications", "Notify",
                         g_variant_new("(susssasa{sv}i)", "quillet", 0u, "quillet", title_text.c_str(),
                                       body_text.c_str(), nullptr, nullptr, -1),
                         G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr, nullptr);
}

}  // namespace quillet
