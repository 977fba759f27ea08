// Cleaning the text on the system clipboard in place.
//
// Two roads: the clean_clipboard command (the interface's settings and
// custom patterns; failures reported) and clean_clipboard_from_tray (the
// remembered settings, no custom patterns, silent). Both write back only
// when cleaning changed the text, and both end with a notification.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "app/json/json.hpp"
#include "app/commands/platform.hpp"
#include "app/commands/state.hpp"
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
                                                   std::span<const core::CustomPattern> patterns);

// The tray item's and the global shortcut's cleaning: the remembered
// settings, no custom patterns, no error reported. Safe to call from any
// thread.
void clean_clipboard_from_tray(ClipboardService& clipboard, NotificationService& notifier,
                               const LastSettings& last_settings);

}  // namespace quillet
