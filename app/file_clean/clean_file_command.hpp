// The clean_file command.
#pragma once

#include "app/commands/dispatcher.hpp"

namespace quillet {

// clean_file, with the cleaners this build has.
void install_file_commands(Dispatcher& dispatcher);

}  // namespace quillet
