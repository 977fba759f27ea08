#include "app/commands/clipboard_clean.hpp"

#include "app/io/token_key.hpp"
#include "app/vault/restore.hpp"
#include "quillet/core/clean.hpp"

namespace quillet {

Json to_json(const ClipboardCleanResult& result) {
  Json out = Json::object();
  out["findingsCount"] = result.findings_count;
  out["leakScore"] = result.leak_score;
  out["changed"] = result.changed;
  return out;
}

std::string clipboard_notification_body(std::uint64_t findings) {
  if (findings == 0) return "Clipboard is already clean.";
  return std::to_string(findings) + (findings == 1 ? " leak" : " leaks") + " cleaned from your clipboard.";
}

core::Result<ClipboardCleanResult> clean_clipboard(ClipboardService& clipboard,
                                                   NotificationService& notifier,
                                                   core::Sensitivity sensitivity,
                                                   core::RedactionMode mode,
                                                   std::span<const core::CustomPattern> patterns,
                                                   ValueVault* vault) {
  auto text = clipboard.read_text();
  if (!text.ok()) return core::make_error(text.error());
  const core::CleanResult cleaned = core::clean_text(*text, sensitivity, mode, patterns, user_token_key());
  ClipboardCleanResult result{cleaned.findings.size(), cleaned.leak_score, false};
  if (cleaned.sanitized != *text) {
    if (auto failed = clipboard.write_text(cleaned.sanitized)) return core::make_error(*failed);
    result.changed = true;
    if (vault != nullptr) {
      vault->remember(cleaned.sanitized, placeholders_of(*text, cleaned.findings, mode, user_token_key()));
    }
  }
  notifier.notify(NOTIFICATION_TITLE, clipboard_notification_body(result.findings_count));
  return result;
}

void clean_clipboard_from_tray(ClipboardService& clipboard, NotificationService& notifier,
                               const LastSettings& last_settings, ValueVault* vault) {
  const Settings settings = last_settings.get();
  auto text = clipboard.read_text();
  if (!text.ok()) return;
  const core::CleanResult cleaned = core::clean_text(*text, settings.sensitivity, settings.mode, {}, user_token_key());
  if (cleaned.sanitized != *text && !clipboard.write_text(cleaned.sanitized) && vault != nullptr) {
    vault->remember(cleaned.sanitized,
                    placeholders_of(*text, cleaned.findings, settings.mode, user_token_key()));
  }  // a failed write is ignored
  notifier.notify(NOTIFICATION_TITLE, clipboard_notification_body(cleaned.findings.size()));
}

std::string restore_notification_body(std::uint64_t restored, bool remembered) {
  if (!remembered) return "No remembered values to restore.";
  if (restored == 0) return "No placeholders to restore on your clipboard.";
  return "Restored " + std::to_string(restored) + (restored == 1 ? " value" : " values") + " on your clipboard.";
}

void restore_clipboard_from_tray(ClipboardService& clipboard, NotificationService& notifier, ValueVault& vault) {
  auto text = clipboard.read_text();
  if (!text.ok()) return;
  RestoreResult restored;
  vault.with_prompts([&](std::span<const RememberedPrompt> prompts) {
    restored = restore_answer(*text, prompts, std::nullopt);
  });
  if (restored.restored_count > 0) clipboard.write_text(restored.restored);  // a failed write is ignored
  notifier.notify(NOTIFICATION_TITLE, restore_notification_body(restored.restored_count, restored.prompt_id.has_value()));
}

}  // namespace quillet
