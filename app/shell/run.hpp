// The process: single-instance GTK application, main window with the web
// interface, tray, global shortcut, and the command dispatcher.
#pragma once

namespace quillet {

struct RunOptions {
  // The test build lets WebDriver drive the window and is not single-instance.
  bool allow_automation = false;
};

// Assembles the application and runs it until "Quit" (or SIGTERM); returns
// the exit status. Start-up failures end the process with status 101.
int run(const RunOptions& options = {});

}  // namespace quillet
