// The global shortcut that cleans the clipboard: which way this desktop
// lets us have a key, and the one binding in force.
//
// On X11 the key is grabbed on the X server and handed on after cleaning
// (X11Shortcut), so it keeps its own meaning in the focused window. On a
// Wayland session the desktop portal binds it (PortalShortcut); the key
// can't be handed on there. Where neither works the program runs without
// a shortcut and says so.
//
// The interface chooses the key (or none) and remembers that choice;
// nothing is bound until it does. Lives on the GUI thread; `on_pressed`
// may run on the X listener thread.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/json/json.hpp"
#include "app/shell/accelerator.hpp"

namespace quillet {

class X11Shortcut;
class PortalShortcut;

enum class ShortcutRoute { x11, portal, none };

struct ShortcutStatus {
  std::optional<std::string> shortcut;  // the key in force; none when off or refused
  ShortcutRoute route = ShortcutRoute::none;
  bool hands_on = false;  // the key still reaches the focused window after cleaning
  std::string problem;    // why there is no shortcut, or what limits it; empty when all is well
};

Json to_json(const ShortcutStatus& status);

// Which way a shortcut can be had here, found without binding anything.
struct ShortcutSupport {
  ShortcutRoute route = ShortcutRoute::none;
  bool hands_on = false;
  std::string problem;
};
ShortcutSupport probe_shortcut_support();

class GlobalShortcut {
 public:
  explicit GlobalShortcut(std::function<void()> on_pressed);
  ~GlobalShortcut();

  // What a shortcut would be like here, with the one in force.
  ShortcutStatus status() const;

  // Replaces the binding with `accelerator`, or turns the shortcut off.
  // `done` gets the new status, at once or (through the portal) later.
  void set(std::optional<Accelerator> accelerator, std::function<void(ShortcutStatus)> done);

 private:
  std::function<void()> on_pressed_;
  ShortcutSupport support_;
  std::optional<std::string> bound_;
  std::string bind_problem_;
  std::unique_ptr<X11Shortcut> x11_;
  std::unique_ptr<PortalShortcut> portal_;
  unsigned generation_ = 0;
};

}  // namespace quillet
