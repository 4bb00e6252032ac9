#!/usr/bin/env bash
# The help window under a real X server with a window manager (Xvfb and openbox): its frame,
# title bar and close box on the screen beside or over the main window, closed by Escape, its
# Close button and the close box, and its size and place remembered; and the main window
# opening centred with its title bar on the screen. The same tests run offscreen too, where no
# window manager adds a frame.
set -euo pipefail
build=$(cd "$1" && pwd)
for tool in Xvfb openbox xdotool; do
    command -v $tool >/dev/null || { echo "FAIL: $tool is not installed (scripts/install-deps)" >&2; exit 1; }
done
tmp=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$tmp"
}
trap cleanup EXIT

display=""
for n in $(seq 140 149); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "FAIL: no free X display" >&2; exit 1; }
Xvfb "$display" -nolock -nolisten tcp -screen 0 1024x768x24 >"$tmp/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY=$display
for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
mkdir -m 700 "$tmp/run"
export XDG_RUNTIME_DIR="$tmp/run" XDG_CONFIG_HOME="$tmp/config" DBUS_SESSION_BUS_ADDRESS=disabled:
openbox --sm-disable >"$tmp/openbox.log" 2>&1 &
pids+=($!)
# openbox has taken the screen once it has set the window manager's check window.
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done
QT_QPA_PLATFORM=xcb "$build/tests/test_ui_help" \
    --gtest_filter='CHelpWindowTest.Frame*:CHelpWindowTest.Escape*:CHelpWindowTest.Remembers*'
QT_QPA_PLATFORM=xcb "$build/tests/test_ui_main" --gtest_filter='CJinglorDlgPlacementTest.*'
