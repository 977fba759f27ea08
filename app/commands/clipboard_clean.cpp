/*
 * Cleans or restores the clipboard's text in place and words the notifications that tell the
 * outcome. Both cleaning functions read, clean, write back if the text changed, remember the
 * placeholders in the vault, then notify; they differ in where settings come from and how failures
 * surface. Restoring runs the other way, looking placeholders up among the vault's prompts. The
 * order of write before remember matters in both cleaning paths.
 */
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

// Failures return before the notification at the end, so the caller alone learns of them. The same
// token key serves both the cleaning and the placeholder list.
core::Result<ClipboardCleanResult> clean_clipboard(ClipboardService& clipboard,
                                                   NotificationService& notifier,
                                                   core::Sensitivity sensitivity,
                                                   core::RedactionMode mode,
                                                   std::span<const core::CustomPattern> patterns,
                                                   ValueVault* vault) {
  auto text = clipboard.read_text();
  if (!text.ok()) return core::make_error(text.error());
  const auto attempt = core::clean_text(*text, sensitivity, mode, patterns, user_token_key());
  if (!attempt.ok()) return core::make_error(attempt.error());
  const core::CleanResult& cleaned = *attempt;
  ClipboardCleanResult result{cleaned.findings.size(), cleaned.leak_score, false};
  // write_text replaces the clipboard's content, so text that cleaning left as it was is not
  // written again and `changed` stays false.
  if (cleaned.sanitized != *text) {
    // write_text returns a message only on failure, so a value here means the write did not
    // happen.
    if (auto failed = clipboard.write_text(cleaned.sanitized)) return core::make_error(*failed);
    result.changed = true;
    if (vault != nullptr) {
      // Comes after the write, so the vault gets no entry for text that never reached the
      // clipboard.
      vault->remember(cleaned.sanitized, placeholders_of(*text, cleaned.findings, mode, user_token_key()));
    }
  }
  notifier.notify(NOTIFICATION_TITLE, clipboard_notification_body(result.findings_count));
  return result;
}

// Repeats the steps of clean_clipboard instead of calling it, because each failure here needs its
// own notification text. A change to the order of steps belongs in both functions.
void clean_clipboard_from_tray(ClipboardService& clipboard, NotificationService& notifier,
                               const LastSettings& last_settings, ValueVault* vault) {
  // One copy of the settings serves the whole run, so the cleaning and the remembered placeholders
  // use the same mode even if the settings change meanwhile.
  const Settings settings = last_settings.get();
  auto text = clipboard.read_text();
  if (!text.ok()) return notifier.notify(NOTIFICATION_TITLE, CLIPBOARD_HOLDS_NO_TEXT);
  const auto result = core::clean_text(*text, settings.sensitivity, settings.mode, {}, user_token_key());
  if (!result.ok()) return notifier.notify(NOTIFICATION_TITLE, clipboard_unchanged_body(result.error()));
  const core::CleanResult& cleaned = *result;
  if (cleaned.sanitized != *text) {
    if (auto failed = clipboard.write_text(cleaned.sanitized)) {
      return notifier.notify(NOTIFICATION_TITLE, clipboard_unwritable_body(*failed));
    }
    // Reached only when the write succeeded, as the failure branch above has returned.
    if (vault != nullptr) {
      vault->remember(cleaned.sanitized, placeholders_of(*text, cleaned.findings, settings.mode, user_token_key()));
    }
  }
  notifier.notify(NOTIFICATION_TITLE, clipboard_notification_body(cleaned.findings.size()));
}

std::string clipboard_unwritable_body(std::string_view error) {
  return "Couldn't put the cleaned text on the clipboard (" + std::string(error) +
         "), so it still holds the original. Try again, or paste it into quillet's window.";
}

std::string clipboard_unchanged_body(std::string_view error) {
  return "Nothing was cleaned: " + std::string(error) + ". The clipboard still holds the original.";
}

namespace {

// "1 placeholder was left as it was: [X_1] is not remembered." and the like.
std::string left_alone(const std::vector<std::string>& placeholders, std::string_view why_one,
                       std::string_view why_many) {
  // An empty list adds nothing, which lets the caller append all three groups without checking
  // them.
  if (placeholders.empty()) return {};
  std::string names;
  for (std::size_t i = 0; i < placeholders.size(); ++i) {
    // Three names read "A, B and C": the second is preceded by a comma, and the last, where i + 1
    // equals the size, by " and ".
    if (i > 0) names += i + 1 == placeholders.size() ? " and " : ", ";
    names += placeholders[i];
  }
  const bool one = placeholders.size() == 1;
  // The leading space separates this sentence from the one already in the body.
  return " " + std::to_string(placeholders.size()) + (one ? " placeholder was" : " placeholders were") +
         " left as " + (one ? "it was: " : "they were: ") + names + " " + std::string(one ? why_one : why_many) + ".";
}

}  // namespace

std::string restore_notification_body(const RestoreResult& restored) {
  // Without a prompt there was nothing to look placeholders up in, so the message ends here and
  // lists none of them.
  if (!restored.prompt_id.has_value()) return "No remembered values to restore.";
  std::string body = restored.restored_count == 0
                         ? "No placeholders to restore on your clipboard."
                         : "Restored " + std::to_string(restored.restored_count) +
                               (restored.restored_count == 1 ? " value" : " values") + " on your clipboard.";
  // Each group passes a singular and a plural reason, and left_alone picks one by the group's
  // size.
  body += left_alone(restored.unknown, "is not remembered", "are not remembered");
  body += left_alone(restored.ambiguous, "stands for different values in two prompts (pick the prompt in the window)",
                     "stand for different values in two prompts (pick the prompt in the window)");
  body += left_alone(restored.altered, "was changed on the way (write it as quillet did to restore it)",
                     "were changed on the way (write them as quillet did to restore them)");
  return body;
}

void restore_clipboard_from_tray(ClipboardService& clipboard, NotificationService& notifier, ValueVault& vault) {
  auto text = clipboard.read_text();
  if (!text.ok()) return notifier.notify(NOTIFICATION_TITLE, "Nothing was restored: the clipboard holds no text.");
  RestoreResult restored;
  // The prompts are used only inside the callback; the result is stored in a local outside it, so
  // the clipboard write and the notification happen after with_prompts returns. The nullopt means
  // that no particular prompt is asked for.
  vault.with_prompts([&](std::span<const RememberedPrompt> prompts) {
    restored = restore_answer(*text, prompts, std::nullopt);
  });
  // With nothing restored, the clipboard is not written at all.
  if (restored.restored_count > 0) clipboard.write_text(restored.restored);  // a failed write leaves the text as it was
  notifier.notify(NOTIFICATION_TITLE, restore_notification_body(restored));
}

}  // namespace quillet
