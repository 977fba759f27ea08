// The compiled-in application context: the window's configuration, the
// identity and the embedded interface files, checked once at start-up.
#pragma once

#include <string_view>

#include "quillet/core/result.hpp"

namespace quillet {

struct WindowConfig {
  std::string_view label = "main";
  std::string_view title = "QuilLET";
  int width = 1200;  // initial inner size, logical pixels
  int height = 860;
  int min_width = 720;
  int min_height = 560;
  double background_red = 0x14 / 255.0;  // #141A24, fully opaque
  double background_green = 0x1A / 255.0;
  double background_blue = 0x24 / 255.0;
};

struct AppContext {
  std::string_view product_name = "quillet";
  std::string_view version = "0.1.1";
  std::string_view description = "quillet \u2014 local prompt sanitizer";
  std::string_view application_id = "dev.quillet.desktop";
  WindowConfig window;
  std::string_view icon_png;  // the 32x32 icon: window icon and tray icon
};

// Builds the context from what is compiled in. Fails when the embedded
// interface or the icon is missing.
core::Result<AppContext> build_app_context();

// Builds the context on a dedicated thread with an 8 MiB stack and waits
// for it. Ends the process with status 101 when the thread can't be made
// or the construction fails.
AppContext build_app_context_on_large_stack();

}  // namespace quillet
