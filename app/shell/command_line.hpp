// The two options the program answers without starting: --help and
// --version. Both print and return an exit status without registering on
// the session bus, so a running instance is never touched. Every other
// argument is ignored, as before: a second launch only brings the running
// window forward.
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
// to `out`); nothing when the program should start.
std::optional<int> answer_command_line(int argc, char** argv, std::FILE* out);

}  // namespace quillet
