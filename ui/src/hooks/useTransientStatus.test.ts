// @vitest-environment happy-dom
import { h, render } from "preact";
import { act } from "preact/test-utils";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { useTransientStatus, type TransientStatus } from "./useTransientStatus";

// Mounts a component that uses the hook and hands back its latest value.
function mount() {
  const root = document.createElement("div");
  let latest: TransientStatus | null = null;
  function Probe() {
    latest = useTransientStatus();
    return null;
  }
  act(() => {
    render(h(Probe, null), root);
  });
  return {
    status: () => latest!,
    unmount: () => act(() => {
      render(null, root);
    }),
  };
}

beforeEach(() => {
  vi.useFakeTimers();
});

afterEach(() => {
  vi.useRealTimers();
});

describe("useTransientStatus", () => {
  it("clears a text with a lifetime once it has passed", () => {
    const probe = mount();
    act(() => probe.status().show("Clipboard is already clean.", 4000));
    act(() => {
      vi.advanceTimersByTime(3999);
    });
    expect(probe.status().text).toBe("Clipboard is already clean.");
    act(() => {
      vi.advanceTimersByTime(1);
    });
    expect(probe.status().text).toBe("");
  });

  it("keeps a second text its full lifetime: the first text's timer no longer fires", () => {
    const probe = mount();
    act(() => probe.status().show("1 leak cleaned from your clipboard.", 4000));
    act(() => {
      vi.advanceTimersByTime(3000);
    });
    act(() => probe.status().show("2 leaks cleaned from your clipboard.", 4000));
    act(() => {
      vi.advanceTimersByTime(1500);
    });
    expect(probe.status().text).toBe("2 leaks cleaned from your clipboard.");
    act(() => {
      vi.advanceTimersByTime(2500);
    });
    expect(probe.status().text).toBe("");
  });

  it("keeps a text without a lifetime, even over an earlier timer", () => {
    const probe = mount();
    act(() => probe.status().show("Scanning clipboard…", 4000));
    act(() => probe.status().show("Give it a label first."));
    act(() => {
      vi.advanceTimersByTime(60_000);
    });
    expect(probe.status().text).toBe("Give it a label first.");
    act(() => probe.status().clear());
    expect(probe.status().text).toBe("");
  });

  it("leaves no timer behind when the component goes away", () => {
    const probe = mount();
    act(() => probe.status().show("Saved", 4000));
    expect(vi.getTimerCount()).toBe(1);
    probe.unmount();
    expect(vi.getTimerCount()).toBe(0);
  });
});
