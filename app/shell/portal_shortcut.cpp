/*
 * Binds one key through a chain of asynchronous steps: bind() sends CreateSession, on_session()
 * keeps the session handle and sends BindShortcuts, and on_bound() reports the key. Both calls go
 * through request(), and the outcome leaves through finish(). The callbacks share one State and
 * hold bare pointers to it, so its destructor has to cancel the calls and drop the subscriptions
 * before the memory goes.
 */
#include "app/shell/portal_shortcut.hpp"

#include <gio/gio.h>

#include <vector>

#include "app/shell/gobject_ptr.hpp"

namespace quillet {
namespace {

constexpr const char* PORTAL = "org.freedesktop.portal.Desktop";
constexpr const char* PORTAL_PATH = "/org/freedesktop/portal/desktop";
constexpr const char* SHORTCUTS = "org.freedesktop.portal.GlobalShortcuts";
constexpr const char* SHORTCUT_ID = "clean-clipboard";
// Limits the wait for the portal to accept a call. The user's answer comes later, as a Response
// signal, and has no time limit here.
constexpr int CALL_TIMEOUT_MS = 5000;

// Gives the caller a reference to release, or null when there is no bus; the reason is discarded.
GDBusConnection* session_bus() {
  GError* raw_error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &raw_error);
  GErrorPtr error(raw_error);
  return bus;
}

// Portal requests answer with a Response signal on an object whose path we
// can tell in advance from our bus name and a token we choose.
std::string request_path(GDBusConnection* bus, const std::string& token) {
  // The bus name ":1.42" and the token "quillet_bind2" give
  // "/org/freedesktop/portal/desktop/request/1_42/quillet_bind2". Object paths can't contain dots,
  // hence the underscores.
  std::string sender = g_dbus_connection_get_unique_name(bus);
  if (!sender.empty() && sender[0] == ':') sender.erase(0, 1);
  for (char& c : sender) {
    if (c == '.') c = '_';
  }
  return std::string(PORTAL_PATH) + "/request/" + sender + "/" + token;
}

std::string next_token(const char* stem) {
  // Both stems share the counter, so a first binding uses "quillet_session1" and then
  // "quillet_bind2". A fresh number keeps a late answer to an earlier request from matching a new
  // one.
  static unsigned counter = 0;
  return std::string(stem) + std::to_string(++counter);
}

}  // namespace

struct PortalShortcut::State {
  GObjectPtr<GDBusConnection> bus;
  GObjectPtr<GCancellable> cancellable{g_cancellable_new()};
  std::vector<guint> subscriptions;
  // Empty until the portal has opened a session, which tells the destructor whether there is one
  // to close.
  std::string session;
  std::string trigger;
  std::function<void()> on_activated;
  Done done;

  ~State() {
    // A cancelled call still completes later, but its callback then sees the cancelled error and
    // leaves this object alone. The bus is a member, so it outlives this body. Close is sent
    // without the cancellable, which would stop it.
    g_cancellable_cancel(cancellable.get());
    for (guint id : subscriptions) g_dbus_connection_signal_unsubscribe(bus.get(), id);
    if (!session.empty()) {
      g_dbus_connection_call(bus.get(), PORTAL, session.c_str(), "org.freedesktop.portal.Session", "Close",
                             nullptr, nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr, nullptr);
    }
  }

  void finish(std::optional<std::string> error, std::string bound = {}) {
    if (!done) return;
    // The callback is moved to a local and the member cleared first, so a second finish() does
    // nothing, and the callback may destroy this object while it runs.
    Done callback = std::move(done);
    done = nullptr;
    callback(std::move(error), std::move(bound));
  }

  // Calls `method` on the portal, whose answer arrives as a Response on the
  // request object named by `token`; `on_response` gets its results.
  void request(const char* method, GVariant* parameters, const std::string& token,
               void (State::*on_response)(guint32, GVariant*)) {
    struct Pending {
      State* state;
      void (State::*handler)(guint32, GVariant*);
      guint id = 0;
    };
    auto* pending = new Pending{this, on_response};
    // Subscribing comes before the call, because the portal may send its Response as soon as it
    // has the request. GLib deletes `pending` once the subscription is gone.
    pending->id = g_dbus_connection_signal_subscribe(
        bus.get(), PORTAL, "org.freedesktop.portal.Request", "Response", request_path(bus.get(), token).c_str(),
        nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
        +[](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* signal,
            gpointer data) {
          auto* p = static_cast<Pending*>(data);
          guint32 response = 2;
          GVariant* results = nullptr;
          // "@a{sv}" hands over a reference, released below; handlers must copy whatever they keep
          // from the results.
          g_variant_get(signal, "(u@a{sv})", &response, &results);
          (p->state->*(p->handler))(response, results);
          g_variant_unref(results);
        },
        pending, [](gpointer data) { delete static_cast<Pending*>(data); });
    subscriptions.push_back(pending->id);
    g_dbus_connection_call(
        bus.get(), PORTAL, PORTAL_PATH, SHORTCUTS, method, parameters, G_VARIANT_TYPE("(o)"),
        G_DBUS_CALL_FLAGS_NONE, CALL_TIMEOUT_MS, cancellable.get(),
        +[](GObject* source, GAsyncResult* result, gpointer data) {
          GError* raw_error = nullptr;
          GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &raw_error);
          GErrorPtr error(raw_error);
          if (reply != nullptr) {
            g_variant_unref(reply);
            return;
          }
          // This test must come before `data` is used: after a cancel the State it points to is
          // already destroyed.
          if (g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED)) return;
          static_cast<State*>(data)->finish("the desktop portal refused: " + std::string(error->message));
        },
        this);
  }

  void on_session(guint32 response, GVariant* results) {
    const char* handle = nullptr;
    if (response != 0 || !g_variant_lookup(results, "session_handle", "&s", &handle)) {
      return finish("the desktop portal didn't open a session");
    }
    // Stored before anything else is sent, so the session gets closed even if binding fails.
    session = handle;
    // Listening starts before the key is requested, so not even the first press is missed.
    subscriptions.push_back(g_dbus_connection_signal_subscribe(
        bus.get(), PORTAL, SHORTCUTS, "Activated", PORTAL_PATH, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
        +[](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
            gpointer data) {
          auto* state = static_cast<State*>(data);
          const char* from_session = nullptr;
          const char* id = nullptr;
          g_variant_get_child(parameters, 0, "&o", &from_session);
          g_variant_get_child(parameters, 1, "&s", &id);
          // The signal comes from the portal's common object path, so the session and the shortcut
          // id are both checked before a press counts as ours.
          if (state->session == from_session && std::string_view(id) == SHORTCUT_ID) state->on_activated();
        },
        this, nullptr));

    // Adding a builder to another, or passing it to g_variant_new, ends it and takes its contents.
    // The inner ones are therefore filled first, and none needs clearing.
    GVariantBuilder shortcut_options;
    g_variant_builder_init(&shortcut_options, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&shortcut_options, "{sv}", "description", g_variant_new_string("Clean the clipboard"));
    g_variant_builder_add(&shortcut_options, "{sv}", "preferred_trigger", g_variant_new_string(trigger.c_str()));
    GVariantBuilder shortcuts;
    g_variant_builder_init(&shortcuts, G_VARIANT_TYPE("a(sa{sv})"));
    g_variant_builder_add(&shortcuts, "(sa{sv})", SHORTCUT_ID, &shortcut_options);
    const std::string token = next_token("quillet_bind");
    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
    request("BindShortcuts", g_variant_new("(oa(sa{sv})sa{sv})", handle, &shortcuts, "", &options), token,
            &State::on_bound);
  }

  void on_bound(guint32 response, GVariant* results) {
    if (response != 0) return finish("the shortcut was not allowed on this desktop");
    std::string described;
    GVariant* bound = g_variant_lookup_value(results, "shortcuts", G_VARIANT_TYPE("a(sa{sv})"));
    if (bound != nullptr) {
      GVariantIter iter;
      g_variant_iter_init(&iter, bound);
      const char* id = nullptr;
      GVariant* properties = nullptr;
      while (g_variant_iter_next(&iter, "(&s@a{sv})", &id, &properties)) {
        const char* text = nullptr;
        if (std::string_view(id) == SHORTCUT_ID && g_variant_lookup(properties, "trigger_description", "&s", &text)) {
          // `text` points into `properties`, so it is copied before the unref. If no description
          // is found, binding still succeeds, with an empty one.
          described = text;
        }
        g_variant_unref(properties);
      }
      g_variant_unref(bound);
    }
    finish(std::nullopt, described);
  }
};

PortalShortcut::PortalShortcut(std::unique_ptr<State> state) : state_(std::move(state)) {}
PortalShortcut::~PortalShortcut() = default;

bool PortalShortcut::available() {
  GObjectPtr<GDBusConnection> bus(session_bus());
  if (!bus) return false;
  GError* raw_error = nullptr;
  // Reading the version fails when the portal or this interface is absent; the number itself is
  // not looked at. The caller is blocked for up to two seconds.
  GVariant* reply = g_dbus_connection_call_sync(bus.get(), PORTAL, PORTAL_PATH, "org.freedesktop.DBus.Properties",
                                                "Get", g_variant_new("(ss)", SHORTCUTS, "version"), nullptr,
                                                G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, &raw_error);
  GErrorPtr error(raw_error);
  if (reply == nullptr) return false;
  g_variant_unref(reply);
  return true;
}

std::unique_ptr<PortalShortcut> PortalShortcut::bind(const Accelerator& accelerator,
                                                     std::function<void()> on_activated, Done done) {
  auto state = std::make_unique<State>();
  state->bus.reset(session_bus());
  state->trigger = portal_trigger(accelerator);
  state->on_activated = std::move(on_activated);
  state->done = std::move(done);
  auto shortcut = std::make_unique<PortalShortcut>(std::move(state));
  State& s = *shortcut->state_;
  if (!s.bus) {
    // In this case `done` runs before bind() has returned, so the caller doesn't hold the shortcut
    // yet.
    s.finish("there is no session bus to reach the desktop portal");
    return shortcut;
  }
  const std::string token = next_token("quillet_session");
  GVariantBuilder options;
  g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
  g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
  g_variant_builder_add(&options, "{sv}", "session_handle_token", g_variant_new_string(token.c_str()));
  s.request("CreateSession", g_variant_new("(a{sv})", &options), token, &State::on_session);
  return shortcut;
}

}  // namespace quillet
