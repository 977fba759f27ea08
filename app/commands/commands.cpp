/*
 * Assembles this library's command table by calling each group's installer on one dispatcher.
 */
#include "app/commands/commands.hpp"

namespace quillet {

void install_commands(Dispatcher& dispatcher, CommandServices& services) {
  install_text_commands(dispatcher);
  install_pattern_commands(dispatcher);
  install_settings_commands(dispatcher, services.last_settings);
  install_vault_commands(dispatcher, services.vault);
  // Both pointers are dereferenced below, so one service without the other installs nothing.
  if (services.clipboard != nullptr && services.notifier != nullptr) {
    install_clipboard_commands(dispatcher, *services.clipboard, *services.notifier, services.vault);
  }
}

}  // namespace quillet
