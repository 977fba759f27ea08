// Copies being written under a hidden name (on file systems that have no
// unnamed files) that are not finished yet. Each holds the user's cleaned
// text, or, until the clean is checked, what it is being cleaned from: none
// may outlive the process that writes it. A process stopped by SIGTERM or
// SIGINT removes its own on the way out; one killed outright leaves their
// names in a list in the data folder, and the next quillet program to start
// removes those no live process is still writing.
#pragma once

#include <filesystem>

namespace quillet {

// Notes a hidden copy opened on `fd` and locks it (flock), so that a sweep
// by another process passes it by while this one writes it.
void note_unfinished_copy(const std::filesystem::path& path, int fd);
// The copy was put in place or removed.
void forget_unfinished_copy(const std::filesystem::path& path);

// Removes every copy noted and not forgotten. Safe in a signal handler.
void remove_unfinished_copies() noexcept;

// Makes SIGTERM and SIGINT remove the unfinished copies, then end the
// process as the signal would have. For programs without a main loop of
// their own to handle the signals in.
void remove_unfinished_copies_on_termination();

// Removes the copies listed by processes that were killed while writing
// them: those still named as hidden quillet copies (".quillet-*.tmp"),
// regular files that nobody holds locked. Run once at start.
void sweep_copies_of_killed_processes();

// The list's place: beside the token key, in the user's data folder.
std::filesystem::path unfinished_copies_list_path();

}  // namespace quillet
