// The two options the program answers without starting: --help and
// --version. Both print and return an exit status without registering on
// the session bus, so a running instance is never touched. Any other
// argument is refused with the usage on standard error and status 2; a
// launch without arguments starts the window or brings the running one
// forward.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

namespace quillet {

// The --help text; `shortcut_line` says how the global shortcut works here.
std::string help_text(const std::string& shortcut_line);

// What this desktop allows for the global shortcut, in one line (probes
// the X display and the session bus).
std::string describe_shortcut_support();

// The exit status when argv asks for --help or --version (after printing
// to `out`) or holds anything else (2, after the usage on `err`); nothing
// when the program should start.
std::optional<int> answer_command_line(int argc, char** argv, std::FILE* out, std::FILE* err);

}  // namespace quillet
