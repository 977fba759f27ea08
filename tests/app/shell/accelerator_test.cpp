/*
 * Runs a table of shortcut spellings through parse_accelerator, then passes each parsed value to
 * the three writers for display text, portal trigger and X11 key name. Refused spellings stop once
 * the error prefix is checked, so the writers only get parsed values. A second test feeds the
 * default shortcut to the same parser.
 */
#include "app/shell/accelerator.hpp"

#include <gtest/gtest.h>

namespace quillet {
namespace {

struct Spelling {
  const char* text;
  const char* formatted;  // nullptr when the text must be refused
  const char* trigger;
  const char* keysym;
};

TEST(Accelerator, ReadsWritesAndTranslates) {
  const Spelling cases[] = {
      {"Ctrl+Shift+V", "Ctrl+Shift+V", "CTRL+SHIFT+v", "v"},
      {"shift+ctrl+v", "Ctrl+Shift+V", "CTRL+SHIFT+v", "v"},
      {"Control+Alt+7", "Ctrl+Alt+7", "CTRL+ALT+7", "7"},
      {"Meta+Shift+V", "Shift+Super+V", "SHIFT+LOGO+v", "v"},
      {"Super+F12", "Super+F12", "LOGO+F12", "F12"},
      {"Alt+f1", "Alt+F1", "ALT+F1", "F1"},
      {"Shift+V", nullptr, nullptr, nullptr},     // would take a typed capital
      {"V", nullptr, nullptr, nullptr},
      {"Ctrl+Ctrl+V", nullptr, nullptr, nullptr},
      {"Hyper+V", nullptr, nullptr, nullptr},
      {"Ctrl+", nullptr, nullptr, nullptr},
      {"Ctrl+F13", nullptr, nullptr, nullptr},
      {"Ctrl+F0", nullptr, nullptr, nullptr},
      {"Ctrl+Tab", nullptr, nullptr, nullptr},
      {"", nullptr, nullptr, nullptr},
  };
  for (const Spelling& c : cases) {
    SCOPED_TRACE(c.text);
    auto parsed = parse_accelerator(c.text);
    if (c.formatted == nullptr) {
      ASSERT_FALSE(parsed.ok());
      // rfind from position 0 can match only at the very start, so this is a prefix check; the
      // rest of the message is left open.
      EXPECT_EQ(parsed.error().rfind("not a shortcut: ", 0), 0u);
      continue;
    }
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    // Modifiers come out in one fixed order however they were typed: "Meta+Shift+V" gives
    // "Shift+Super+V".
    EXPECT_EQ(format_accelerator(*parsed), c.formatted);
    EXPECT_EQ(portal_trigger(*parsed), c.trigger);
    EXPECT_EQ(x11_keysym_name(*parsed), c.keysym);
    // The written form reads back as the same shortcut.
    EXPECT_EQ(parse_accelerator(format_accelerator(*parsed)).value(), *parsed);
  }
}

TEST(Accelerator, DefaultIsValid) { EXPECT_TRUE(parse_accelerator(DEFAULT_SHORTCUT).ok()); }

}  // namespace
}  // namespace quillet
