#include "app/commands/commands.hpp"

namespace quillet {

void install_commands(Dispatcher& dispatcher, CommandServices& services) {
  install_text_commands(dispatcher);
  install_settings_commands(dispatcher, services.last_settings);
}

}  // namespace quillet
