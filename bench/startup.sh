#!/usr/bin/env bash
# Time from starting build/quillet to the interface painting its first
# frame in the window, under Xvfb with a private session bus. Prints each
# run and the median; never passes or fails.
#
# usage: bench/startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-5}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 1400x1000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
read -r -t 30 display_number <&"$display_fd"
export DISPLAY=":$display_number" NO_AT_BRIDGE=1 HOME="$work"

dbus-run-session -- /usr/bin/python3 "$here/startup_probe.py" "$build/quillet" "$runs"
