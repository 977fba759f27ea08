// A global shortcut grabbed on the X server, handed on after use.
//
// The grab is made on a display connection of our own, so the listener
// thread never shares Xlib state with GTK. libX11 (and libXtst, for handing
// the key on) are loaded at run time.
//
// on_pressed runs on the listener thread, once per key press; releases are
// ignored. When it returns, and libXtst is there, the key is handed on to
// the window that has the focus, as if the grab had not been there: the
// grab is let go, the same keys are pressed again with XTest, and the grab
// is taken back. So Ctrl+Shift+V in a terminal cleans the clipboard and
// then pastes the cleaned text.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/shell/accelerator.hpp"
#include "quillet/core/result.hpp"

namespace quillet {

class X11Shortcut {
 public:
  // Whether an X display can be opened, and whether keys can be handed on there.
  struct Support {
    bool display = false;
    bool hands_on = false;
  };
  static Support probe();

  // Grabs `accelerator` (with and without Caps Lock and Num Lock) and starts
  // listening. Fails when libX11 or the display is missing or another
  // program already holds the grab.
  static core::Result<std::unique_ptr<X11Shortcut>> grab(const Accelerator& accelerator,
                                                         std::function<void()> on_pressed);

  // Stops listening, releases the grab and closes the connection.
  ~X11Shortcut();

  bool hands_on() const;

  struct State;
  explicit X11Shortcut(std::unique_ptr<State> state);

 private:
  std::unique_ptr<State> state_;
};

}  // namespace quillet
