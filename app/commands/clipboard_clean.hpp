// Cleaning the text on the system clipboard in place.
//
// Two roads: the clean_clipboard command (the interface's settings and
// custom patterns; failures reported) and clean_clipboard_from_tray (the
// remembered settings, no custom patterns, every outcome notified). Both write back only
// when cleaning changed the text, and both end with a notification.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "app/json/json.hpp"
#include "app/commands/platform.hpp"
#include "app/commands/state.hpp"
#include "app/vault/restore.hpp"
#include "app/vault/value_vault.hpp"
#include "quillet/core/types.hpp"

namespace quillet {

struct ClipboardCleanResult {
  std::uint64_t findings_count = 0;
  std::uint8_t leak_score = 100;
  bool changed = false;
};

Json to_json(const ClipboardCleanResult& result);

// "Clipboard is already clean.", "1 leak cleaned from your clipboard.", "2 leaks ..."
std::string clipboard_notification_body(std::uint64_t findings);

inline constexpr std::string_view NOTIFICATION_TITLE = "quillet";

// Fails with the clipboard service's message when the clipboard can't be
// read or written; then nothing is notified.
core::Result<ClipboardCleanResult> clean_clipboard(ClipboardService& clipboard,
                                                   NotificationService& notifier,
                                                   core::Sensitivity sensitivity,
                                                   core::RedactionMode mode,
                                                   std::span<const core::CustomPattern> patterns,
                                                   ValueVault* vault = nullptr);

// The tray item's and the global shortcut's cleaning: the remembered
// settings, no custom patterns. There is no window to answer in, so every
// outcome is a notification, a clipboard that holds no text or refuses
// the cleaned text included. Safe to call from any thread.
// A cleaning that changed the clipboard is remembered in `vault`, when given.
void clean_clipboard_from_tray(ClipboardService& clipboard, NotificationService& notifier,
                               const LastSettings& last_settings, ValueVault* vault = nullptr);

// Said when the tray's cleaning finds no text on the clipboard, and when the
// clipboard refuses the cleaned text (it then still holds the original).
inline constexpr std::string_view CLIPBOARD_HOLDS_NO_TEXT =
    "Nothing was cleaned: the clipboard holds no text (a picture or a file?). Copy the text itself and try again.";
std::string clipboard_unwritable_body(std::string_view error);
// Said when the clipboard's text can't be cleaned ("the cleaned text would be
// larger than …"): it is left as it was.
std::string clipboard_unchanged_body(std::string_view error);

// "Restored 2 values on your clipboard.", "No remembered values to restore.",
// followed by the placeholders left as they were and why.
std::string restore_notification_body(const RestoreResult& restored);

// The tray item's and the shortcut's restore: the clipboard's text gets the
// values of the most recent remembered prompt back. A clipboard without
// text is notified; a refused write is not (the text was not changed).
void restore_clipboard_from_tray(ClipboardService& clipboard, NotificationService& notifier, ValueVault& vault);

}  // namespace quillet
