// The tray icon and its menu: "Open quillet", "Clean Clipboard Now", a
// separator, "Quit".
//
// The indicator library (libayatana-appindicator3, else libappindicator3)
// is loaded at run time; it publishes the icon as a StatusNotifierItem and
// the menu over D-Bus. Lives on the GUI thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "quillet/core/result.hpp"

namespace quillet {

struct TrayActions {
  std::function<void()> open;             // show_main_window
  std::function<void()> clean_clipboard;  // clean_clipboard_from_tray
  std::function<void()> quit;             // exit with status 0
};

// The menu items in order: id and label.
struct TrayItem {
  std::string_view id;
  std::string_view label;
};
inline constexpr TrayItem TRAY_ITEMS[] = {
    {"open", "Open quillet"},
    {"clean_clipboard", "Clean Clipboard Now"},
    {"quit", "Quit"},
};

inline constexpr std::string_view TRAY_TOOLTIP = "quillet \u2014 local prompt sanitizer";

class Tray {
 public:
  // Builds the menu and the icon from the 32x32 PNG `icon_png`. Fails when
  // neither indicator library can be loaded or the icon can't be placed.
  static core::Result<std::unique_ptr<Tray>> build(std::string_view icon_png, TrayActions actions);
  ~Tray();

  // Runs the action of the item `id`; other ids are ignored.
  void activate(std::string_view id) const;

  struct State;
  explicit Tray(std::unique_ptr<State> state);

 private:
  std::unique_ptr<State> state_;
};

}  // namespace quillet
