/*
 * Fills one dispatcher by running three installers over it in turn, and passes a stop request on
 * to file cleaning.
 */
#include "app/program/program_commands.hpp"

#include "app/file_clean/clean_file_command.hpp"
#include "app/update/update_command.hpp"

namespace quillet {

void install_program_commands(Dispatcher& dispatcher, CommandServices& services) {
  install_commands(dispatcher, services);
  install_update_commands(dispatcher);
  install_file_commands(dispatcher, services.vault);
}

void stop_program_work() { stop_file_clean(); }

}  // namespace quillet
