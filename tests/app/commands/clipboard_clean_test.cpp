// The clipboard-cleaning rules, against an in-memory clipboard and a
// recording notifier. The end-to-end suite runs the same code against the
// real desktop clipboard and a notification server.
#include "app/commands/clipboard_clean.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "app/commands/commands.hpp"
#include "app/io/token_key.hpp"
#include "quillet/core/segments.hpp"

namespace quillet {
namespace {

// A clipboard held in memory whose reads and writes can be made to fail, so that both error paths
// can be reached without a desktop.
class MemoryClipboard : public ClipboardService {
 public:
  // Left unset, it stands for a clipboard without text, and reading fails. An empty string would
  // be a successful read.
  std::optional<std::string> text;
  // When set, each write is refused with this message.
  std::optional<std::string> write_error;
  // Counts attempts, refused ones included, so zero proves that no write was even tried.
  int writes = 0;

  core::Result<std::string> read_text() override {
    if (!text) return core::make_error("the clipboard holds no text");
    return *text;
  }
  // Follows the interface's convention that nullopt means success and a string is the error. A
  // refused write returns before the assignment, so the old text survives, as the tray test below
  // relies on.
  std::optional<std::string> write_text(const std::string& value) override {
    ++writes;
    if (write_error) return write_error;
    text = value;
    return std::nullopt;
  }
};

// Keeps the notifications in the order they were sent, so a test can compare the whole history and
// notice an extra or missing one.
class RecordingNotifier : public NotificationService {
 public:
  std::vector<std::pair<std::string, std::string>> shown;
  void notify(std::string_view title, std::string_view body) override {
    shown.emplace_back(title, body);
  }
};

using Shown = std::vector<std::pair<std::string, std::string>>;

// Zero has a sentence of its own, and only one takes the singular.
TEST(ClipboardNotification, BodyByCount) {
  EXPECT_EQ(clipboard_notification_body(0), "Clipboard is already clean.");
  EXPECT_EQ(clipboard_notification_body(1), "1 leak cleaned from your clipboard.");
  EXPECT_EQ(clipboard_notification_body(2), "2 leaks cleaned from your clipboard.");
  EXPECT_EQ(clipboard_notification_body(12), "12 leaks cleaned from your clipboard.");
}

// Both calls share one clipboard and one notifier, so the final comparison covers the two
// notifications in sequence. The unchanged text still produces a notification, but no write.
TEST(CleanClipboard, RewritesOnlyWhenChanged) {
  MemoryClipboard clipboard;
  RecordingNotifier notifier;

  clipboard.text = "nothing to see";
  auto clean = clean_clipboard(clipboard, notifier, 60, core::RedactionMode::Mask, {});
  ASSERT_TRUE(clean.ok());
  EXPECT_EQ(to_json_text(to_json(*clean)), R"({"findingsCount":0,"leakScore":100,"changed":false})");
  EXPECT_EQ(clipboard.writes, 0);

  clipboard.text = "a@b.co and 555-123-4567";
  auto two = clean_clipboard(clipboard, notifier, 60, core::RedactionMode::Mask, {});
  ASSERT_TRUE(two.ok());
  EXPECT_EQ(to_json_text(to_json(*two)), R"({"findingsCount":2,"leakScore":85,"changed":true})");
  // Numbering runs per kind of finding, so the email and the phone number are both number 1.
  EXPECT_EQ(clipboard.text, "[Masked_Email_1] and [Masked_Phone_1]");

  EXPECT_EQ(notifier.shown, (Shown{{"quillet", "Clipboard is already clean."},
                                   {"quillet", "2 leaks cleaned from your clipboard."}}));
}

// The count of findings and the changed flag are independent. The pattern "^" matches the empty
// string at position 0, and removing nothing leaves "abc" as it was: one finding, no change, no
// write, yet the notification speaks of one leak.
TEST(CleanClipboard, FindingsThatChangeNothingAreCountedButNotWritten) {
  MemoryClipboard clipboard;
  RecordingNotifier notifier;
  clipboard.text = "abc";
  const std::vector<core::CustomPattern> empty_match = {{"1", "Gap", "^", std::nullopt}};
  auto result = clean_clipboard(clipboard, notifier, 60, core::RedactionMode::Remove, empty_match);
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(result->findings_count, 1u);
  EXPECT_FALSE(result->changed);
  EXPECT_EQ(clipboard.writes, 0);
  EXPECT_EQ(notifier.shown, (Shown{{"quillet", "1 leak cleaned from your clipboard."}}));
}

// The command form returns failures to its caller and shows nothing, unlike the tray form tested
// further down, which has no caller to tell and uses a notification.
TEST(CleanClipboard, ReadAndWriteFailuresAreReportedWithoutNotification) {
  MemoryClipboard clipboard;
  RecordingNotifier notifier;
  // The clipboard's text was never set, so the read is what fails.
  auto unreadable = clean_clipboard(clipboard, notifier, 60, core::RedactionMode::Mask, {});
  ASSERT_FALSE(unreadable.ok());
  EXPECT_EQ(unreadable.error(), "the clipboard holds no text");

  // Now the read succeeds and the email gives the cleaner something to replace; without a change
  // there would be no write to refuse.
  clipboard.text = "a@b.co";
  clipboard.write_error = "the clipboard refused the text";
  auto unwritable = clean_clipboard(clipboard, notifier, 60, core::RedactionMode::Mask, {});
  ASSERT_FALSE(unwritable.ok());
  EXPECT_EQ(unwritable.error(), "the clipboard refused the text");
  EXPECT_TRUE(notifier.shown.empty());
}

TEST(CleanClipboardFromTray, UsesRememberedSettingsAndNoCustomPatterns) {
  MemoryClipboard clipboard;
  RecordingNotifier notifier;
  LastSettings settings;

  // Fresh start: 50 and mask, so a random-looking secret (High only) stays.
  clipboard.text = "a@b.co ref Xk9fQ2pLw8ZrT4vNbY7mJs1H";
  clean_clipboard_from_tray(clipboard, notifier, settings);
  EXPECT_EQ(clipboard.text, "[Masked_Email_1] ref Xk9fQ2pLw8ZrT4vNbY7mJs1H");

  // At 80 the same secret is found, while "abc ref " passes through untouched. This also shows
  // that the settings are read anew on each call.
  settings.set({80, core::RedactionMode::Tokenize});
  clipboard.text = "abc ref Xk9fQ2pLw8ZrT4vNbY7mJs1H";
  clean_clipboard_from_tray(clipboard, notifier, settings);
  // The token depends on the user's key, so the expected text is computed with that key instead of
  // being written out.
  EXPECT_EQ(clipboard.text, "abc ref " + core::tokenize_value("Xk9fQ2pLw8ZrT4vNbY7mJs1H", user_token_key()));

  EXPECT_EQ(notifier.shown, (Shown{{"quillet", "1 leak cleaned from your clipboard."},
                                   {"quillet", "1 leak cleaned from your clipboard."}}));
}

// Two failures, two different notifications. The refusal's own message appears in parentheses, and
// the user is told that the original is still there, which the check of the clipboard text
// confirms.
TEST(CleanClipboardFromTray, SaysWhenTheClipboardHoldsNoTextOrRefusesTheCleanedText) {
  MemoryClipboard clipboard;
  RecordingNotifier notifier;
  LastSettings settings;
  clean_clipboard_from_tray(clipboard, notifier, settings);  // a picture: no text to read

  clipboard.text = "a@b.co";
  clipboard.write_error = "refused";
  clean_clipboard_from_tray(clipboard, notifier, settings);
  EXPECT_EQ(clipboard.text, "a@b.co");
  EXPECT_EQ(notifier.shown,
            (Shown{{"quillet", std::string(CLIPBOARD_HOLDS_NO_TEXT)},
                   {"quillet", "Couldn't put the cleaned text on the clipboard (refused), so it still holds the "
                               "original. Try again, or paste it into quillet's window."}}));
}

// The fields are filled by position: restored text, number restored, then the unknown, ambiguous
// and altered placeholders, and last the prompt's id. Without an id nothing was remembered, which
// gives a different sentence from a prompt that simply had no placeholder to restore. Each
// non-empty list adds its own sentence with its own count, so the last case says 3 and then 1.
TEST(RestoreNotification, NamesThePlaceholdersLeftAsTheyWere) {
  const struct {
    RestoreResult result;
    std::string body;
  } cases[] = {
      {{"", 0, {}, {}, {}, std::nullopt}, "No remembered values to restore."},
      {{"", 0, {}, {}, {}, 1}, "No placeholders to restore on your clipboard."},
      {{"", 2, {}, {}, {}, 1}, "Restored 2 values on your clipboard."},
      {{"", 1, {"[Masked_Email_2]"}, {}, {}, 1},
       "Restored 1 value on your clipboard. 1 placeholder was left as it was: [Masked_Email_2] is not remembered."},
      {{"", 1, {}, {}, {"[Masked_Email_1 ]"}, 1},
       "Restored 1 value on your clipboard. 1 placeholder was left as it was: [Masked_Email_1 ] was changed on "
       "the way (write it as quillet did to restore it)."},
      {{"", 0, {"[A_1]", "[B_1]", "[C_1]"}, {"[D_1]"}, {}, 1},
       "No placeholders to restore on your clipboard. 3 placeholders were left as they were: [A_1], [B_1] and "
       "[C_1] are not remembered. 1 placeholder was left as it was: [D_1] stands for different values in two "
       "prompts (pick the prompt in the window)."},
  };
  for (const auto& c : cases) EXPECT_EQ(restore_notification_body(c.result), c.body);
}

// Runs the cleaning through the dispatcher, where the failure text gains the prefix "clipboard
// error: ".
TEST(CleanClipboardCommand, ErrorsCarryTheClipboardPrefix) {
  MemoryClipboard clipboard;
  RecordingNotifier notifier;
  LastSettings settings;
  ValueVault vault;
  // The services hold pointers to the two fakes, so text set on the clipboard after installation
  // is seen by the next command.
  CommandServices services{settings, vault, &clipboard, &notifier};
  Dispatcher dispatcher;
  install_commands(dispatcher, services);

  CommandReply reply;
  // The reply is read right after the call, which works because the command answers before
  // dispatch returns.
  dispatcher.dispatch("clean_clipboard",
                      *parse_json(R"({"sensitivity":60,"mode":"mask","customPatterns":[]})"),
                      [&](CommandReply r) { reply = std::move(r); });
  EXPECT_FALSE(reply.ok);
  EXPECT_EQ(reply.value, "clipboard error: the clipboard holds no text");

  clipboard.text = "TICKET-7";
  // The doubled backslash is JSON escaping; the pattern the scanner receives is TICKET-\d. The
  // label Ticket becomes the placeholder's name.
  dispatcher.dispatch(
      "clean_clipboard",
      *parse_json(R"({"sensitivity":60,"mode":"mask","customPatterns":[{"id":"1","label":"Ticket","pattern":"TICKET-\\d"}]})"),
      [&](CommandReply r) { reply = std::move(r); });
  EXPECT_TRUE(reply.ok);
  EXPECT_EQ(clipboard.text, "[Ticket_1]");
}

}  // namespace
}  // namespace quillet
