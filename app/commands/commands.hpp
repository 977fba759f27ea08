// The program's commands, installed into a dispatcher.
#pragma once

#include "app/commands/dispatcher.hpp"
#include "app/commands/platform.hpp"
#include "app/commands/state.hpp"

namespace quillet {

// What the commands need from the program around them. The shell owns it
// and keeps it alive as long as the dispatcher.
struct CommandServices {
  LastSettings& last_settings;
  // Desktop services; the commands that need them are installed only when
  // they are present (quillet-invoke runs without a desktop).
  ClipboardService* clipboard = nullptr;
  NotificationService* notifier = nullptr;
};

// sanitize_text and scan_text.
void install_text_commands(Dispatcher& dispatcher);
// remember_settings.
void install_settings_commands(Dispatcher& dispatcher, LastSettings& last_settings);
// check_for_update, answered from a worker thread.
void install_update_commands(Dispatcher& dispatcher);
// clean_file.
void install_file_commands(Dispatcher& dispatcher);

// clean_clipboard.
void install_clipboard_commands(Dispatcher& dispatcher, ClipboardService& clipboard,
                                NotificationService& notifier);

// The commands of this library: the text commands, remember_settings and,
// with desktop services, clean_clipboard. The program's whole table is
// assembled in app/program.
void install_commands(Dispatcher& dispatcher, CommandServices& services);

}  // namespace quillet
