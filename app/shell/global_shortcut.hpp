// The global shortcut Ctrl+Shift+V, grabbed on the X server.
//
// The grab is made on a display connection of our own, so the listener
// thread never shares Xlib state with GTK. libX11 is loaded at run time.
// on_pressed runs on the listener thread, once per key press; releases are
// ignored.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "quillet/core/result.hpp"

namespace quillet {

class GlobalShortcut {
 public:
  // Grabs Ctrl+Shift+V (with and without Caps Lock and Num Lock) and starts
  // listening. Fails when libX11 or the display is missing or another
  // program already holds the grab.
  static core::Result<std::unique_ptr<GlobalShortcut>> register_ctrl_shift_v(
      std::function<void()> on_pressed);

  // Stops listening, releases the grab and closes the connection.
  ~GlobalShortcut();

  struct State;
  explicit GlobalShortcut(std::unique_ptr<State> state);

 private:
  std::unique_ptr<State> state_;
};

}  // namespace quillet
