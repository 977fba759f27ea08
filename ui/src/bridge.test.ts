import { afterEach, describe, expect, it, vi } from "vitest";
import { invoke, openFileDialog, openPath, openUrl, revealItem, type Message } from "./bridge";

// Installs a fake of the handler the native side registers, answering each
// post with what `answer` gives, and records what was posted.
function fakeHandler(answer: (message: Message) => Promise<unknown>) {
  const posted: Message[] = [];
  const postMessage = (message: Message) => {
    posted.push(message);
    return answer(message);
  };
  vi.stubGlobal("window", { quilletBridge: { postMessage } });
  return posted;
}

// The value a promise rejects with, failing the test if it resolves.
async function rejection(promise: Promise<unknown>): Promise<unknown> {
  try {
    await promise;
  } catch (reason) {
    return reason;
  }
  throw new Error("expected a rejection");
}

afterEach(() => {
  vi.unstubAllGlobals();
});

describe("invoke", () => {
  it("posts the command name and its arguments as one message", async () => {
    const posted = fakeHandler(async () => ({ ok: true, value: null }));
    await invoke("remember_settings", { sensitivity: 70, mode: "tokenize" });
    expect(posted).toEqual([{ cmd: "remember_settings", args: { sensitivity: 70, mode: "tokenize" } }]);
  });

  it("resolves with the value of a successful envelope", async () => {
    const value = {
      sanitized: "mail [EMAIL]",
      findings: [{ type: "EMAIL", start: 5, end: 16 }],
      leakScore: 80,
    };
    fakeHandler(async () => ({ ok: true, value }));
    const result = await invoke("sanitize_text", {
      text: "mail a@example.org",
      sensitivity: 50,
      mode: "mask",
      customPatterns: [],
    });
    expect(result).toEqual(value);
  });

  it.each([null, false, 0, "", []])("passes a falsy value %j through unchanged", async (value) => {
    fakeHandler(async () => ({ ok: true, value }));
    await expect(invoke("check_for_update", {})).resolves.toStrictEqual(value);
  });

  it("rejects with the error string itself, not an Error", async () => {
    fakeHandler(async () => ({ ok: false, error: "missing field `text`" }));
    const reason = await rejection(invoke("scan_text", { text: "", sensitivity: 50, customPatterns: [] }));
    expect(reason).toBe("missing field `text`");
  });

  it.each([
    ["undefined", undefined],
    ["null", null],
    ["a string", '{"ok":true,"value":1}'],
    ["an object without ok", { value: 1 }],
    ["ok that is not a boolean", { ok: "true", value: 1 }],
    ["success without a value", { ok: true }],
    ["failure without an error", { ok: false }],
    ["failure with a non-string error", { ok: false, error: { message: "x" } }],
  ])("rejects a malformed envelope: %s", async (_name, reply) => {
    fakeHandler(async () => reply);
    const reason = await rejection(invoke("clean_clipboard", { sensitivity: 50, mode: "mask", customPatterns: [] }));
    expect(reason).toBe("clean_clipboard: malformed reply from the native side");
  });

  it.each([
    ["an Error", new Error("handler went away"), "handler went away"],
    ["a string", "handler went away", "handler went away"],
  ])("rejects with a string when the post itself fails with %s", async (_name, thrown, expected) => {
    fakeHandler(() => Promise.reject(thrown));
    const reason = await rejection(
      invoke("clean_file", { path: "/tmp/a.txt", sensitivity: 50, mode: "remove", customPatterns: [] }),
    );
    expect(reason).toBe(expected);
  });

  it("rejects with a string when a post throws before returning a promise", async () => {
    fakeHandler(() => {
      throw new TypeError("could not be cloned");
    });
    expect(await rejection(invoke("check_for_update", {}))).toBe("could not be cloned");
  });

  it.each([
    ["no window", undefined],
    ["no bridge", {}],
  ])("rejects with a string when there is %s", async (_name, window) => {
    vi.stubGlobal("window", window);
    expect(await rejection(invoke("check_for_update", {}))).toBe(
      "check_for_update: the native bridge is not available",
    );
  });
});

describe("shell services", () => {
  it.each([
    ["openUrl", () => openUrl("https://example.org/"), { cmd: "shell:open_url", args: { url: "https://example.org/" } }],
    ["openPath", () => openPath("/home/a/out.txt"), { cmd: "shell:open_path", args: { path: "/home/a/out.txt" } }],
    ["revealItem", () => revealItem("/home/a/out.txt"), { cmd: "shell:reveal_item", args: { path: "/home/a/out.txt" } }],
    [
      "openFileDialog",
      () => openFileDialog({ title: "Clean a file", filters: [{ name: "Text", extensions: ["txt", "md"] }] }),
      {
        cmd: "shell:open_dialog",
        args: { title: "Clean a file", filters: [{ name: "Text", extensions: ["txt", "md"] }] },
      },
    ],
  ])("%s posts its own command on the shared channel", async (_name, call, expected) => {
    const posted = fakeHandler(async () => ({ ok: true, value: null }));
    await call();
    expect(posted).toEqual([expected]);
  });

  it.each([
    ["a chosen file", "/home/a/notes.txt"],
    ["a cancelled dialog", null],
  ])("openFileDialog resolves with %s", async (_name, value) => {
    fakeHandler(async () => ({ ok: true, value }));
    await expect(openFileDialog({ filters: [] })).resolves.toBe(value);
  });

  it("rejects with the native error string", async () => {
    fakeHandler(async () => ({ ok: false, error: "no application handles this address" }));
    expect(await rejection(openUrl("mailto:a@example.org"))).toBe("no application handles this address");
  });
});
