/*
 * Finds how this desktop can bind a global key, then holds the current binding and reports its
 * state. The route is probed once, at construction, and each later set() follows it. An X11 grab
 * is settled within the call, while the portal answers through a callback, so a generation counter
 * separates the current request from replaced ones.
 */
#include "app/shell/global_shortcut.hpp"

#include <glib.h>

#include "app/shell/portal_shortcut.hpp"
#include "app/shell/x11_shortcut.hpp"

namespace quillet {
namespace {

const char* route_name(ShortcutRoute route) {
  switch (route) {
    case ShortcutRoute::x11:
      return "x11";
    case ShortcutRoute::portal:
      return "portal";
    case ShortcutRoute::none:
      break;
  }
  return "none";
}

}  // namespace

Json to_json(const ShortcutStatus& status) {
  Json out = Json::object();
  // A null shortcut means no key is in force; the member is still present in the object.
  out["shortcut"] = status.shortcut ? Json(*status.shortcut) : Json(nullptr);
  out["via"] = route_name(status.route);
  out["handsOn"] = status.hands_on;
  out["problem"] = status.problem;
  return out;
}

ShortcutSupport probe_shortcut_support() {
  // GTK itself picks its display from the same variable.
  const bool wayland_session = g_getenv("WAYLAND_DISPLAY") != nullptr;
  const X11Shortcut::Support x11 = X11Shortcut::probe();
  // In a Wayland session the portal is preferred even when an X display also answers; X11 is the
  // fallback there, with its limit described in problem.
  if (wayland_session && PortalShortcut::available()) return {ShortcutRoute::portal, false, ""};
  if (x11.display) {
    ShortcutSupport support{ShortcutRoute::x11, x11.hands_on, ""};
    if (wayland_session) {
      support.problem = "this Wayland desktop has no shortcut portal, so the shortcut only works while a window of an "
                        "X11 program has the focus";
    } else if (!x11.hands_on) {
      support.problem = "the X server lacks the XTEST extension, so the key can't be passed on to other programs";
    }
    return support;
  }
  // Reached only without an X display. A Wayland session has already tried the portal above, so it
  // isn't asked again.
  if (!wayland_session && PortalShortcut::available()) return {ShortcutRoute::portal, false, ""};
  return {ShortcutRoute::none, false,
          "this desktop offers no way to bind a global shortcut (no X display and no GlobalShortcuts portal)"};
}

GlobalShortcut::GlobalShortcut(std::function<void()> on_pressed)
    : on_pressed_(std::move(on_pressed)), support_(probe_shortcut_support()) {}

GlobalShortcut::~GlobalShortcut() = default;

ShortcutStatus GlobalShortcut::status() const {
  ShortcutStatus status;
  status.shortcut = bound_;
  status.route = support_.route;
  // With a key bound, this reports the actual grab, and a portal binding gives false because x11_
  // is null. With none bound, it reports what the probe found.
  status.hands_on = bound_ ? (x11_ != nullptr && x11_->hands_on()) : support_.hands_on;
  // A failed bind takes precedence over the general limits of the route.
  status.problem = !bind_problem_.empty() ? bind_problem_ : support_.problem;
  return status;
}

void GlobalShortcut::set(std::optional<Accelerator> accelerator, std::function<void(ShortcutStatus)> done) {
  // The old key goes first, so asking for the same key again can't collide with ourselves.
  x11_.reset();
  portal_.reset();
  bound_.reset();
  bind_problem_.clear();
  // Each call takes a new number, turning the shortcut off included. If request 1 is still pending
  // when request 2 arrives, the callback for 1 sees 2 and leaves the newer state alone.
  const unsigned generation = ++generation_;
  if (!accelerator) return done(status());

  switch (support_.route) {
    case ShortcutRoute::x11: {
      auto grabbed = X11Shortcut::grab(*accelerator, on_pressed_);
      if (grabbed.ok()) {
        x11_ = std::move(grabbed.value());
        bound_ = format_accelerator(*accelerator);
      } else {
        bind_problem_ = grabbed.error();
      }
      return done(status());
    }
    case ShortcutRoute::portal: {
      const std::string asked = format_accelerator(*accelerator);
      portal_ = PortalShortcut::bind(
          *accelerator, on_pressed_,
          [this, generation, asked, done](std::optional<std::string> error, std::string trigger) {
            // A newer choice may have replaced this one; its caller still gets an answer.
            if (generation != generation_) return done(status());
            if (error) {
              bind_problem_ = "couldn't register the shortcut " + asked + ": " + *error;
            } else {
              // The portal may report a different trigger from the one asked for, and that one is
              // shown; an empty trigger falls back to the requested key.
              bound_ = trigger.empty() ? asked : trigger;
            }
            done(status());
          });
      return;
    }
    case ShortcutRoute::none:
      return done(status());
  }
}

}  // namespace quillet
