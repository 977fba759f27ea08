/*
 * Answers --help and --version from the command line and refuses other arguments, before any
 * window exists. The help text takes its shortcut paragraph from a live probe of the desktop, so
 * the same program can print different help in different sessions. An empty return value tells the
 * caller to go on starting.
 */
#include "app/shell/command_line.hpp"

#include <string_view>

#include "app/shell/app_context.hpp"
#include "app/shell/global_shortcut.hpp"

namespace quillet {

std::string help_text(const std::string& shortcut_line) {
  // The description comes from AppContext's member initialisers, so help works without
  // build_app_context() and its checks.
  const AppContext context;
  return "Usage: quillet [--help | --version]\n"
         "\n" +
         std::string(context.description) +
         "\n"
         "Finds secrets and personal data in text, on the clipboard and in files before you share\n"
         "them, and writes a cleaned copy. Everything runs on this computer.\n"
         "\n"
         "Started without options, quillet opens its window, or brings forward the one that is\n"
         "already running. Closing the window keeps quillet running in the tray; quit from the\n"
         "tray menu or with Ctrl+Q.\n"
         "\n"
         "Options:\n"
         "  --help          show this help and exit\n"
         "  --version       show the version and exit\n"
         "\n"
         "Keys in the window:\n"
         "  Ctrl+Q          quit\n"
         "  Ctrl+W, Escape  hide the window; quillet keeps running in the tray\n"
         "                  (Escape in a text field first leaves the field)\n"
         "\n"
         "Global shortcut (chosen or turned off in the window, beside Clean Clipboard Now):\n"
         "  " +
         shortcut_line + "\n";
}

// Turns the probe's route and problem into prose. Continuation lines begin with two spaces to line
// up with the indent help_text() puts before the first line.
std::string describe_shortcut_support() {
  const ShortcutSupport support = probe_shortcut_support();
  switch (support.route) {
    case ShortcutRoute::x11:
      // An empty problem on this route also means the key can be passed on, since the probe fills
      // in a problem when XTEST is missing.
      if (support.problem.empty()) {
        return "bound on the X server; after cleaning, the key is passed on to the window you are in,\n"
               "  so Ctrl+Shift+V in a terminal still pastes (the cleaned text).";
      }
      return "bound on the X server, but " + support.problem + ".";
    case ShortcutRoute::portal:
      return "bound through the desktop's GlobalShortcuts portal, which may ask you to confirm the key;\n"
             "  the key only cleans there, so the first start asks which key to use.";
    case ShortcutRoute::none:
      break;
  }
  return "not available: " + support.problem +
         ".\n  quillet starts anyway; clean with the Clean Clipboard Now button or the tray menu.";
}

std::optional<int> answer_command_line(int argc, char** argv, std::FILE* out, std::FILE* err) {
  // The first recognised option wins, even after an unknown one: "--foo --help" prints the help
  // and returns 0. Only --help runs the shortcut probe.
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--version") {
      std::fprintf(out, "quillet %s\n", std::string(AppContext{}.version).c_str());
      return 0;
    }
    if (argument == "--help" || argument == "-h") {
      std::fputs(help_text(describe_shortcut_support()).c_str(), out);
      return 0;
    }
  }
  // Anything else is a mistake: say so, as command-line tools do, rather
  // than open the window as if nothing had been asked.
  if (argc > 1) {
    // No argument matched in the loop, so argv[1] is itself unknown: "--foo bar" names --foo and
    // returns 2.
    std::fprintf(err,
                 "quillet: unknown option '%s'\n"
                 "Usage: quillet [--help | --version]\n",
                 argv[1]);
    return 2;
  }
  return std::nullopt;
}

}  // namespace quillet
