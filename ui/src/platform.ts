// Apple keyboards say Cmd where the others say Ctrl; the shell binds the
// platform's own modifier either way.
const APPLE_DEVICES = ["Mac", "iPhone", "iPad", "iPod"];

export function shortcutLabel(userAgent: string): string {
  return APPLE_DEVICES.some((device) => userAgent.includes(device)) ? "Cmd+Shift+V" : "Ctrl+Shift+V";
}
