// The clean_file command, with file_clean_progress and cancel_file_clean.
#pragma once

#include <string_view>

#include "app/commands/dispatcher.hpp"
#include "app/io/work_progress.hpp"
#include "app/vault/value_vault.hpp"

namespace quillet {

// clean_file (answered from a worker thread), file_clean_progress and
// cancel_file_clean, with the cleaners this build has. A clean that wrote
// its copy remembers the copy's placeholders in `vault`.
void install_file_commands(Dispatcher& dispatcher, ValueVault& vault);

// The progress of the file being cleaned; one clean at a time reports here.
WorkProgress& file_clean_progress();

// Cancels the clean that is running, if any, and waits until its worker
// has ended: called before the program lets go of what the worker uses.
void stop_file_clean();

// What clean_file answers while another file is being cleaned.
inline constexpr std::string_view ANOTHER_CLEAN_RUNNING =
    "file error: another file is being cleaned; wait for it to finish or cancel it";

}  // namespace quillet
