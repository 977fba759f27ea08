#!/usr/bin/env bash
# The window's largest delay in answering a click or a trivial command while
# a PDF of 100,000 pages is cleaned (goal: 100 ms at most). Drives the test
# build of the real window under Xvfb, as the end-to-end suite does.
# Prints figures; never passes or fails.
# usage: bench/window_delay.sh [BUILD_DIR]   (QUILLET_BENCH_PAGES overrides the page count)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
mkdir -p "$work/home" "$work/runtime" && chmod 700 "$work/runtime"

exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
read -r -t 30 display_number <&"$display_fd"

export DISPLAY=":$display_number" HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share"
export XDG_CACHE_HOME="$work/home/.cache" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/runtime"
export NO_AT_BRIDGE=1 QUILLET_BUILD_DIR="$build"
dbus-run-session -- /usr/bin/python3 "$here/bench/window_delay.py" 2>/dev/null
