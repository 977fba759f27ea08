// The page's end of the bridge. The native handler is not in the page's
// script world: a relay in the top frame's private world listens for calls
// the page posts to its own window and posts the answers back. Frames have
// no relay, and the relay ignores messages from any window but this one.
import type { Message, QuilletMessageHandler } from "./bridge";

/** What the native relay and this page post to each other. */
interface Call {
  quillet: "call";
  id: number;
  cmd: string;
  args: unknown;
}

interface Reply {
  quillet: "reply";
  id: number;
  reply?: unknown;
  failure?: string;
}

/** The part of Window used, so tests can give a stand-in. */
export interface MessageWindow {
  postMessage(message: Call, targetOrigin: string): void;
  addEventListener(type: "message", listener: (event: { source: unknown; data: unknown }) => void): void;
}

function isReply(data: unknown): data is Reply {
  return typeof data === "object" && data !== null && (data as Reply).quillet === "reply" && typeof (data as Reply).id === "number";
}

export function windowChannel(target: MessageWindow): QuilletMessageHandler {
  let next = 0;
  const pending = new Map<number, { resolve(value: unknown): void; reject(reason: unknown): void }>();
  target.addEventListener("message", (event) => {
    if (event.source !== target || !isReply(event.data)) return;
    const waiting = pending.get(event.data.id);
    if (!waiting) return;
    pending.delete(event.data.id);
    if (event.data.failure !== undefined) waiting.reject(event.data.failure);
    else waiting.resolve(event.data.reply);
  });
  return {
    postMessage(message: Message): Promise<unknown> {
      const id = ++next;
      return new Promise((resolve, reject) => {
        pending.set(id, { resolve, reject });
        target.postMessage({ quillet: "call", id, cmd: message.cmd, args: message.args }, "*");
      });
    },
  };
}
