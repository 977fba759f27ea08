import { describe, expect, it } from "vitest";
import { clipboardAdvice, fileAdvice, updateAdvice } from "./errorAdvice";

describe("errors in the user's words", () => {
  it.each([
    ["file error: couldn't read this file as text (stream did not contain valid UTF-8)", /^This file isn't text/],
    ["file error: couldn't parse DOCX: Not a zip archive", /^This file is named like an Office document/],
    ["file error: couldn't read PDF: the document is encrypted", /^This file is protected with a password.*qpdf --decrypt/],
    ["file error: couldn't write the copy: Permission denied", /^quillet isn't allowed/],
    ["file error: something nobody foresaw", /^Couldn't clean file: file error: something nobody foresaw$/],
  ])("a file error %j says what to do", (error, said) => {
    const shown = fileAdvice(error);
    expect(shown).toMatch(said);
    expect(shown).toContain(error);
  });

  it.each([
    ["couldn't reach updates.example: Could not resolve host: updates.example", /^The update server couldn't be found/],
    ["couldn't reach updates.example: Connection timed out after 10000 milliseconds", /didn't answer in time/],
    ["couldn't reach updates.example: SSL certificate problem", /identity couldn't be verified/],
    ["couldn't reach updates.example: Couldn't connect to server", /couldn't be reached/],
    ["the manifest is not JSON", /^Couldn't check for updates: the manifest is not JSON$/],
  ])("an update error %j says what to do", (error, said) => {
    expect(updateAdvice(error)).toMatch(said);
  });

  it("a clipboard without text asks for the text itself", () => {
    expect(clipboardAdvice("clipboard error: the clipboard is empty or holds no text")).toMatch(
      /^The clipboard holds no text .* Copy the text itself and try again\./,
    );
  });
});
