#include "app/commands/commands.hpp"

namespace quillet {

void install_commands(Dispatcher& dispatcher, CommandServices& services) {
  install_text_commands(dispatcher);
  install_settings_commands(dispatcher, services.last_settings);
  if (services.clipboard != nullptr && services.notifier != nullptr) {
    install_clipboard_commands(dispatcher, *services.clipboard, *services.notifier);
  }
}

}  // namespace quillet
