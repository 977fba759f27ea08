// Writing text to the clipboard through the web view. The page may only
// write while a click is being handled; when the text is still being made
// by the backend, a clipboard item holding the promise keeps that click's
// permission until the text arrives.

interface PendingClipboard {
  write?(items: ClipboardItem[]): Promise<void>;
  writeText(text: string): Promise<void>;
}

export async function copyText(text: Promise<string>, clipboard: PendingClipboard = navigator.clipboard): Promise<void> {
  if (typeof ClipboardItem !== "undefined" && typeof clipboard.write === "function") {
    const blob = text.then((value) => new Blob([value], { type: "text/plain" }));
    await clipboard.write([new ClipboardItem({ "text/plain": blob })]);
    return;
  }
  await clipboard.writeText(await text);
}
