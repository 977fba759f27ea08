// Fixed values of this build.

/** The update site; the build passes the same host the update check uses. */
export const UPDATE_HOST: string = import.meta.env.VITE_UPDATE_HOST || "updates.quillet.example";

// Shaped so that the first run at the default settings finds something to
// clean: an e-mail address and a live payment-provider key.
export const SAMPLE_PROMPT =
  "Hi! Can you help me speed up this function? I'm Jane Doe (jane.doe@example.com) " +
  "and the test environment token is sk-live-4f9a2c7e1b3d…";

export const DEFAULT_SENSITIVITY = 60;
export const SANITIZE_DELAY_MS = 200;
export const COPY_STATUS_MS = 2500;
export const CLIPBOARD_STATUS_MS = 4000;

// Above this many characters the Sanitize view stops scanning on every
// keystroke: each scan of a text this long takes long enough to be felt.
export const LARGE_TEXT_CHARS = 100_000;
