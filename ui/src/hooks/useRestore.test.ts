// @vitest-environment happy-dom
import { h, render } from "preact";
import { act } from "preact/test-utils";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { Calls } from "../actions";
import type { RememberedPrompt } from "../restore";
import { EXPIRY_CHECK_MS, RESTORE_DELAY_MS, useRestore, type RestoreState } from "./useRestore";

const PROMPT: RememberedPrompt = { id: 1, time: 0, firstWords: "Mail [Masked_Email_1]", placeholderCount: 1 };

// A backend that remembers one prompt until told to forget it.
function backend() {
  const state = { remembered: [PROMPT] };
  const invoke = vi.fn(async (name: string, args: { text?: string }) => {
    switch (name) {
      case "list_remembered_prompts":
        return { prompts: state.remembered, forgetAfterMinutes: 30 };
      case "restore_text": {
        const known = state.remembered.length > 0;
        return {
          restored: known ? args.text!.replace("[Masked_Email_1]", "ann@example.com") : args.text!,
          restoredCount: known ? 1 : 0,
          unknown: [],
          ambiguous: [],
          altered: [],
          promptId: known ? 1 : null,
        };
      }
      case "forget_values":
        state.remembered = [];
        return null;
    }
    throw new Error(`unexpected ${name}`);
  });
  return { state, calls: { invoke } as unknown as Pick<Calls, "invoke"> };
}

function mount(calls: Pick<Calls, "invoke">) {
  const root = document.createElement("div");
  let latest: RestoreState | null = null;
  function Probe() {
    latest = useRestore(calls, true);
    return null;
  }
  act(() => {
    render(h(Probe, null), root);
  });
  return () => latest!;
}

// Lets timers and the promises they start run.
async function pass(ms: number) {
  await act(async () => {
    await vi.advanceTimersByTimeAsync(ms);
  });
}

beforeEach(() => {
  vi.useFakeTimers();
});

afterEach(() => {
  vi.useRealTimers();
});

describe("useRestore", () => {
  it("drops the answer and what was restored when the values are forgotten", async () => {
    const { calls } = backend();
    const restore = mount(calls);
    await pass(0);
    act(() => restore().setAnswer("Write to [Masked_Email_1]."));
    await pass(RESTORE_DELAY_MS);
    expect(restore().result?.restored).toBe("Write to ann@example.com.");

    await act(async () => {
      await restore().forget();
    });
    expect(restore().answer).toBe("");
    expect(restore().result).toBeNull();
    expect(restore().prompts).toEqual([]);
  });

  it("drops them too when the values run out of time in the background", async () => {
    const { state, calls } = backend();
    const restore = mount(calls);
    await pass(0);
    act(() => restore().setAnswer("Write to [Masked_Email_1]."));
    await pass(RESTORE_DELAY_MS);
    expect(restore().result?.restored).toBe("Write to ann@example.com.");

    await pass(EXPIRY_CHECK_MS);
    expect(restore().result?.restored).toBe("Write to ann@example.com.");
    state.remembered = [];
    await pass(EXPIRY_CHECK_MS);
    expect(restore().answer).toBe("");
    expect(restore().result).toBeNull();
  });

  it("keeps an answer typed while nothing was ever remembered", async () => {
    const { state, calls } = backend();
    state.remembered = [];
    const restore = mount(calls);
    await pass(0);
    act(() => restore().setAnswer("Write to [Masked_Email_1]."));
    await pass(RESTORE_DELAY_MS + EXPIRY_CHECK_MS);
    expect(restore().answer).toBe("Write to [Masked_Email_1].");
    expect(restore().result?.promptId).toBeNull();
  });
});
