import { describe, expect, it } from "vitest";
import { shortcutLabel } from "./platform";

describe("shortcutLabel", () => {
  it.each([
    ["Linux WebKitGTK", "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/18.0 Safari/605.1.15", "Ctrl+Shift+V"],
    ["Windows", "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36", "Ctrl+Shift+V"],
    ["an empty agent", "", "Ctrl+Shift+V"],
    ["macOS", "Mozilla/5.0 (Macintosh; Intel Mac OS X 14_5) AppleWebKit/605.1.15", "Cmd+Shift+V"],
    ["iPhone", "Mozilla/5.0 (iPhone; CPU iPhone OS 17_5 like Mac OS X)", "Cmd+Shift+V"],
    ["iPad", "Mozilla/5.0 (iPad; CPU OS 17_5)", "Cmd+Shift+V"],
    ["iPod", "Mozilla/5.0 (iPod touch; CPU OS 12_5)", "Cmd+Shift+V"],
    // The test is case-sensitive, as the agents spell these names.
    ["a lower-case mac", "something macintosh-like", "Ctrl+Shift+V"],
  ])("%s gives %s", (_name, agent, expected) => {
    expect(shortcutLabel(agent)).toBe(expected);
  });
});
