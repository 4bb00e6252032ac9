#!/usr/bin/env bash
# The help window under a real X server with a window manager (Xvfb and openbox): its frame,
# title bar and close box on the screen beside or over the main window, closed by Escape, its
# Close button and the close box, and its size and place remembered; and the main window
# opening centred with its title bar on the screen. The same tests run offscreen too, where no
# window manager adds a frame.
source "$(dirname "$0")/lib/fixture.sh" "$1"
for tool in Xvfb openbox xdotool; do
    command -v $tool >/dev/null || fail "$tool is not installed (scripts/install-deps)"
done

display=""
for n in $(seq 140 149); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || fail "no free X display"
Xvfb "$display" -nolock -nolisten tcp -screen 0 1024x768x24 >"$tmp/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY=$display
wait_for 'xdotool getdisplaygeometry >/dev/null 2>&1' || fail "Xvfb did not start"
export XDG_CONFIG_HOME="$tmp/config"
openbox --sm-disable >"$tmp/openbox.log" 2>&1 &
pids+=($!)
# openbox has taken the screen once it has set the window manager's check window.
wait_for "xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'" ||
    fail "openbox did not take the screen: $(cat "$tmp/openbox.log")"
QT_QPA_PLATFORM=xcb "$build/tests/test_ui_help" \
    --gtest_filter='CHelpWindowTest.Frame*:CHelpWindowTest.Escape*:CHelpWindowTest.Remembers*'
QT_QPA_PLATFORM=xcb "$build/tests/test_ui_main" --gtest_filter='CJinglorDlgPlacementTest.*'
