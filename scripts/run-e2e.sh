#!/usr/bin/env bash
# The end-to-end suite: the real application under Xvfb, inside one
# private session bus, with the real clipboard, keys and notifications.
#
# usage: scripts/run-e2e.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
shift || true
here=$(cd "$(dirname "$0")/.." && pwd)
work="$build/e2e"
rm -rf "$work"
mkdir -p "$work/home"

# A display of our own; Xvfb prints its number when ready.
exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 1920x1200x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
read -r -t 30 display_number <&"$display_fd"

export DISPLAY=":$display_number"
# A private home, so the run leaves nothing behind and starts from nothing.
export HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" XDG_CACHE_HOME="$work/home/.cache"
export XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export NO_AT_BRIDGE=1 QUILLET_BUILD_DIR="$build" QUILLET_E2E_DIR="$work"

cd "$here/tests/e2e"
# Every suite by default; or name modules and classes: test_app.WebViewTests
if [ $# -eq 0 ]; then set -- test_app test_interface test_regex_builder test_wayland; fi
dbus-run-session -- /usr/bin/python3 -m unittest -v "$@"
