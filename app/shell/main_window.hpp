// The main window: a GTK window holding the web view that shows the
// interface. Closing it only hides it.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "app/shell/app_context.hpp"

namespace quillet {

class Bridge;

struct MainWindow {
  GtkWindow* window = nullptr;
  WebKitWebView* view = nullptr;
};

// Creates the window for `app` from the configuration, attaches the bridge
// and starts loading the interface. With `allow_automation` the view can
// be driven by WebDriver.
MainWindow create_main_window(GtkApplication* app, const AppContext& context, Bridge& bridge,
                              bool allow_automation);

// Brings the window forward and gives it focus; failures are ignored.
void show_main_window(const MainWindow& main_window);

}  // namespace quillet
