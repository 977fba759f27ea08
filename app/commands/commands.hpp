// The program's commands, installed into a dispatcher.
#pragma once

#include <cstddef>

#include "app/commands/dispatcher.hpp"
#include "app/commands/platform.hpp"
#include "app/commands/state.hpp"
#include "app/vault/value_vault.hpp"

namespace quillet {

// What the commands need from the program around them. The shell owns it
// and keeps it alive as long as the dispatcher.
struct CommandServices {
  LastSettings& last_settings;
  // The placeholders of the prompts cleaned while the program runs.
  ValueVault& vault;
  // Desktop services; the commands that need them are installed only when
  // they are present (quillet-invoke runs without a desktop).
  ClipboardService* clipboard = nullptr;
  NotificationService* notifier = nullptr;
};

// sanitize_text and scan_text.
void install_text_commands(Dispatcher& dispatcher);
// test_pattern: a pattern's matches in a text, found by the scanner's own
// engine, or the scanner's reason for refusing the pattern. The text and
// the matches returned are limited; matching itself is linear in the text.
inline constexpr std::size_t MAX_PATTERN_TEST_BYTES = std::size_t{1} << 20;
inline constexpr std::size_t MAX_PATTERN_TEST_MATCHES = 1000;
void install_pattern_commands(Dispatcher& dispatcher);
// remember_settings.
void install_settings_commands(Dispatcher& dispatcher, LastSettings& last_settings);
// check_for_update (app/update/update_command.hpp) and clean_file
// (app/file_clean/clean_file_command.hpp) are installed from their own
// libraries, which this one does not link.

// clean_clipboard.
void install_clipboard_commands(Dispatcher& dispatcher, ClipboardService& clipboard,
                                NotificationService& notifier, ValueVault& vault);

// remember_prompt, restore_text, list_remembered_prompts, forget_values,
// set_forget_after.
void install_vault_commands(Dispatcher& dispatcher, ValueVault& vault);

// The commands of this library: the text commands, test_pattern, remember_settings and,
// with desktop services, clean_clipboard. The program's whole table is
// assembled in app/program.
void install_commands(Dispatcher& dispatcher, CommandServices& services);

}  // namespace quillet
