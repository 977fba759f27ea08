// The program's commands, installed into a dispatcher.
#pragma once

#include "app/commands/dispatcher.hpp"
#include "app/commands/state.hpp"

namespace quillet {

// What the commands need from the program around them. The shell owns it
// and keeps it alive as long as the dispatcher.
struct CommandServices {
  LastSettings& last_settings;
};

// sanitize_text and scan_text.
void install_text_commands(Dispatcher& dispatcher);
// remember_settings.
void install_settings_commands(Dispatcher& dispatcher, LastSettings& last_settings);

// Every command the program has.
void install_commands(Dispatcher& dispatcher, CommandServices& services);

}  // namespace quillet
