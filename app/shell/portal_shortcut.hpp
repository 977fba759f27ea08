// A global shortcut bound through the desktop portal
// (org.freedesktop.portal.GlobalShortcuts), the way Wayland desktops let
// an application have a key. The desktop may show its own dialog and lets
// the user change the key there; it then tells us when the key is pressed.
//
// Lives on the GUI thread: every callback runs there.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/shell/accelerator.hpp"

namespace quillet {

class PortalShortcut {
 public:
  // Whether the session bus has a portal with the GlobalShortcuts interface.
  static bool available();

  // The outcome of binding: no error, or why the desktop refused. `trigger`
  // is the desktop's own description of the key it bound, when it says.
  using Done = std::function<void(std::optional<std::string> error, std::string trigger)>;

  // Opens a session and asks for `accelerator`. `done` runs once, later;
  // `on_activated` runs on every press from then on.
  static std::unique_ptr<PortalShortcut> bind(const Accelerator& accelerator, std::function<void()> on_activated,
                                              Done done);

  // Closes the session: the desktop lets go of the key.
  ~PortalShortcut();

  struct State;
  explicit PortalShortcut(std::unique_ptr<State> state);

 private:
  std::unique_ptr<State> state_;
};

}  // namespace quillet
