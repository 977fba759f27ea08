import { describe, expect, it } from "vitest";
import { windowChannel, type MessageWindow } from "./channel";

// A window whose posted calls are answered by `relay`, as the native relay
// would: each answer is posted back to the same window.
function fakeWindow(relay: (call: { id: number; cmd: string; args: unknown }) => object | null) {
  const listeners: ((event: { source: unknown; data: unknown }) => void)[] = [];
  const posted: unknown[] = [];
  const win: MessageWindow & { deliver(source: unknown, data: unknown): void } = {
    postMessage(message) {
      posted.push(message);
      const answer = relay(message);
      if (answer) queueMicrotask(() => win.deliver(win, { quillet: "reply", id: message.id, ...answer }));
    },
    addEventListener(_type, listener) {
      listeners.push(listener);
    },
    deliver(source, data) {
      for (const listener of listeners) listener({ source, data });
    },
  };
  return { win, posted };
}

describe("windowChannel", () => {
  it("posts each call with its own id and resolves it with the relay's reply", async () => {
    const { win, posted } = fakeWindow((call) => ({ reply: { ok: true, value: call.cmd } }));
    const channel = windowChannel(win);
    const [a, b] = await Promise.all([
      channel.postMessage({ cmd: "scan_text", args: { text: "x" } }),
      channel.postMessage({ cmd: "remember_settings", args: {} }),
    ]);
    expect(a).toEqual({ ok: true, value: "scan_text" });
    expect(b).toEqual({ ok: true, value: "remember_settings" });
    expect(posted).toEqual([
      { quillet: "call", id: 1, cmd: "scan_text", args: { text: "x" } },
      { quillet: "call", id: 2, cmd: "remember_settings", args: {} },
    ]);
  });

  it("rejects with the relay's failure text", async () => {
    const { win } = fakeWindow(() => ({ failure: "TypeError: no handler" }));
    await expect(windowChannel(win).postMessage({ cmd: "x", args: {} })).rejects.toBe("TypeError: no handler");
  });

  it("takes replies only from its own window", async () => {
    const { win } = fakeWindow(() => null);
    const channel = windowChannel(win);
    const call = channel.postMessage({ cmd: "x", args: {} });
    // A frame answering first is not heard; the window's own answer is.
    win.deliver({ frame: true }, { quillet: "reply", id: 1, reply: "forged" });
    win.deliver(win, { quillet: "reply", id: 1, reply: "real" });
    await expect(call).resolves.toBe("real");
  });
});
