// The check_for_update command.
#pragma once

#include "app/commands/dispatcher.hpp"

namespace quillet {

// check_for_update, answered from a worker thread.
void install_update_commands(Dispatcher& dispatcher);

}  // namespace quillet
