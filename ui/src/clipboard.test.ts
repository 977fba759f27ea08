import { afterEach, describe, expect, it, vi } from "vitest";
import { copyText } from "./clipboard";

function fakeClipboard(withItems: boolean) {
  const written: unknown[] = [];
  return {
    written,
    writeText: async (text: string) => void written.push(text),
    write: withItems ? async (items: unknown[]) => void written.push(...items) : undefined,
  };
}

describe("copyText", () => {
  afterEach(() => vi.unstubAllGlobals());

  it("writes the text once it is ready when no clipboard items can be written", async () => {
    const clipboard = fakeClipboard(false);
    await copyText(Promise.resolve("Mail [Masked_Email_1]"), clipboard);
    expect(clipboard.written).toEqual(["Mail [Masked_Email_1]"]);
  });

  it("writes nothing and fails when the text could not be made", async () => {
    for (const withItems of [false, true]) {
      if (withItems) {
        vi.stubGlobal(
          "ClipboardItem",
          class {
            constructor(readonly items: Record<string, Promise<Blob>>) {}
          },
        );
      }
      const clipboard = fakeClipboard(withItems);
      // A clipboard item's promise is only read by the real clipboard; here the write awaits it as the browser would.
      if (withItems) {
        clipboard.write = async (items: unknown[]) => {
          for (const item of items as { items: Record<string, Promise<Blob>> }[]) await item.items["text/plain"];
          clipboard.written.push(...items);
        };
      }
      await expect(copyText(Promise.reject("the backend said no"), clipboard)).rejects.toBe("the backend said no");
      expect(clipboard.written).toEqual([]);
    }
  });

  it("hands the clipboard an item holding the pending text, so the click's permission is kept", async () => {
    vi.stubGlobal(
      "ClipboardItem",
      class {
        constructor(readonly items: Record<string, Promise<Blob>>) {}
      },
    );
    const clipboard = fakeClipboard(true);
    let finish: (text: string) => void = () => undefined;
    const text = new Promise<string>((resolve) => (finish = resolve));
    const copied = copyText(text, clipboard);
    // Written before the text exists: the write happens within the click.
    await Promise.resolve();
    expect(clipboard.written).toHaveLength(1);
    finish("[TOKEN_0a1b2c] here");
    await copied;
    const item = clipboard.written[0] as { items: Record<string, Promise<Blob>> };
    expect(await (await item.items["text/plain"]).text()).toBe("[TOKEN_0a1b2c] here");
  });
});
