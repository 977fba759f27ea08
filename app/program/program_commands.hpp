// The program's whole command table: what the window's bridge and
// quillet-invoke answer. Each command library installs its own commands;
// this is the one place that knows them all.
#pragma once

#include "app/commands/commands.hpp"

namespace quillet {

// Every command the program has.
void install_program_commands(Dispatcher& dispatcher, CommandServices& services);

// Stops the work that commands left running on their own threads (a file
// being cleaned) and waits for it: called before the services it uses go.
void stop_program_work();

}  // namespace quillet
