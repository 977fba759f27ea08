// The native side's errors in the user's words: what happened and what to
// do next. The native text stays at the end, in brackets, for whoever has
// to look further; an error without advice is shown as it came.

interface Advice {
  when: RegExp;
  say: string;
}

const FILE_ADVICE: Advice[] = [
  {
    when: /couldn't read this file as text|did not contain valid UTF-8/,
    say: "This file isn't text that quillet can read — it may be a picture, an archive or another program's format. Clean a text, code, DOCX, XLSX or PDF file, or copy the text out of it and paste it into Sanitize.",
  },
  {
    when: /couldn't parse (DOCX|XLSX|XLSM).*(Not a zip archive|not a zip|Zip archive inconsistent)/i,
    say: "This file is named like an Office document but isn't one, or it is damaged. Open it in its program and save it again as .docx or .xlsx, then clean that copy.",
  },
  {
    when: /encrypted|password/i,
    say: "This file is protected with a password, so quillet can't read it. Open it with its password and save a copy without one (for a PDF: print it to PDF, or run qpdf --decrypt), then clean that copy.",
  },
  {
    when: /permission denied|EACCES/i,
    say: "quillet isn't allowed to read this file or to write beside it. Copy the file into a folder of yours (your home folder, say) and clean it there.",
  },
  {
    when: /no space left|ENOSPC/i,
    say: "The disk is full, so no cleaned copy could be written. Free some space and try again.",
  },
];

const UPDATE_ADVICE: Advice[] = [
  {
    when: /resolve|name lookup|Temporary failure in name resolution|Could not resolve host/i,
    say: "The update server couldn't be found: this computer seems to be offline or can't look up names. Check the network connection and try again later.",
  },
  {
    when: /timed out|timeout/i,
    say: "The update server didn't answer in time. Try again later.",
  },
  {
    when: /certificate|SSL|TLS/i,
    say: "The update server's identity couldn't be verified, so nothing was downloaded. Try again later; if it persists, get the newest version from the project's page.",
  },
  {
    when: /couldn't reach|connect/i,
    say: "The update server couldn't be reached. Check the network connection and try again later.",
  },
];

const CLIPBOARD_ADVICE: Advice[] = [
  {
    when: /holds no text|is empty/,
    say: "The clipboard holds no text (a picture or a file?), so there was nothing to clean. Copy the text itself and try again.",
  },
];

function advised(table: readonly Advice[], error: string): string | null {
  const found = table.find((advice) => advice.when.test(error));
  return found ? `${found.say} (${error})` : null;
}

export function fileAdvice(error: string): string {
  return advised(FILE_ADVICE, error) ?? `Couldn't clean file: ${error}`;
}

export function updateAdvice(error: string): string {
  return advised(UPDATE_ADVICE, error) ?? `Couldn't check for updates: ${error}`;
}

export function clipboardAdvice(error: string): string {
  return advised(CLIPBOARD_ADVICE, error) ?? `Couldn't read clipboard: ${error}`;
}
