// Keyboard shortcuts as the interface names them ("Ctrl+Shift+V") and as
// the two places that bind them want them: X11 (a key symbol name and a
// modifier mask) and the desktop portal's trigger ("CTRL+SHIFT+v").
// Pure rules, no X11 or GTK.
#pragma once

#include <string>
#include <string_view>

#include "quillet/core/result.hpp"

namespace quillet {

struct Accelerator {
  bool ctrl = false;
  bool alt = false;
  bool shift = false;
  bool super = false;
  // "A".."Z", "0".."9" or "F1".."F12".
  std::string key;

  bool operator==(const Accelerator&) const = default;
};

// The shortcut the program offers first.
inline constexpr std::string_view DEFAULT_SHORTCUT = "Ctrl+Shift+V";

// Reads "Ctrl+Shift+V" (modifiers in any order and case, "Super" or "Meta"
// for the logo key). A shortcut needs Ctrl, Alt or Super, so that it can't
// take a key people type with.
core::Result<Accelerator> parse_accelerator(std::string_view text);

// "Ctrl+Alt+Shift+Super+V", modifiers in that order.
std::string format_accelerator(const Accelerator& accelerator);

// The trigger the GlobalShortcuts portal understands: "CTRL+SHIFT+v".
std::string portal_trigger(const Accelerator& accelerator);

// The X11 key symbol name of the key: "v", "5", "F5".
std::string x11_keysym_name(const Accelerator& accelerator);

}  // namespace quillet
