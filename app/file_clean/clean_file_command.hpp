// The clean_file command, with file_clean_progress and cancel_file_clean.
#pragma once

#include "app/commands/dispatcher.hpp"
#include "app/io/work_progress.hpp"

namespace quillet {

// clean_file (answered from a worker thread), file_clean_progress and
// cancel_file_clean, with the cleaners this build has.
void install_file_commands(Dispatcher& dispatcher);

// The progress of the file being cleaned; one clean at a time reports here.
WorkProgress& file_clean_progress();

}  // namespace quillet
