#!/usr/bin/env bash
# The program in a Wayland session, with no X display of its own: weston shows its main
# window, the Options sheet and a message box (read from weston's protocol log); a poke is
# answered; an external player, which has no X11 window to be asked to close, is ended by
# Stop through its process group; and the program never connects to an X server.
#
# The keys come from outside the program, through the compositor: weston runs on its X11
# backend inside a private Xvfb (the headless backend has no input devices), and xdotool
# types into weston's window. Only weston is given that X display.
source "$(dirname "$0")/lib/fixture.sh" "$1"
lib="$(dirname "$0")/lib"
for tool in weston Xvfb xdotool strace python3; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps)"
done
strace -f -qq -e trace=connect -o /dev/null true 2>"$tmp/strace.err" ||
    fail "strace cannot trace programs here (ptrace refused?): $(cat "$tmp/strace.err")"
ls /usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so >/dev/null 2>&1 ||
    fail "Qt's Wayland platform is not installed (qt6-wayland, scripts/install-deps)"

# ---- An X display for weston alone: the first free one of 170 to 179
xfree() { [ ! -e "/tmp/.X11-unix/X$1" ] && ! grep -q "@/tmp/.X11-unix/X$1\$" /proc/net/unix 2>/dev/null; }
xdisplay=""
for n in $(seq 170 179); do
    xfree "$n" || continue
    Xvfb ":$n" -nolock -nolisten tcp -screen 0 1024x768x24 >"$tmp/xvfb.log" 2>&1 &
    xpid=$!
    pids+=($xpid)
    # Ours once its socket is there and it still runs (another server taking the number
    # first makes it give up).
    if wait_for '! xfree '"$n"' || ! kill -0 '"$xpid"' 2>/dev/null' && sleep 0.2 && kill -0 "$xpid" 2>/dev/null; then
        xdisplay=":$n"
        break
    fi
    kill "$xpid" 2>/dev/null || true
done
[ -n "$xdisplay" ] || fail "no X display free among :170 to :179: $(cat "$tmp/xvfb.log")"

socket="jinglor-test-$$"
DISPLAY=$xdisplay weston --backend=x11-backend.so --use-pixman --width=1000 --height=740 \
    --socket="$socket" --idle-time=0 --logger-scopes=proto --log="$tmp/weston.log" >"$tmp/weston.out" 2>&1 &
pids+=($!)
wait_for '[ -S "$XDG_RUNTIME_DIR/$socket" ]' || fail "weston did not start: $(cat "$tmp/weston.out")"
# The X pointer over weston's window, so the keys typed go to it.
DISPLAY=$xdisplay xdotool mousemove 500 370
windows() { python3 "$lib/wayland_windows.py" "$tmp/weston.log" "$@"; }
shown() { windows | grep -qxF -- "$1"; }
key() { DISPLAY=$xdisplay xdotool key "$@"; }

player=""
# ---- A player with no window that leaves a child in its process group
cat >"$tmp/player.sh" <<PLAYER
#!/bin/sh
echo \$\$ >"$tmp/player.pid"
sleep 300 &
echo \$! >"$tmp/child.pid"
wait
PLAYER
chmod +x "$tmp/player.sh"
printf 'not really an MP3' >"$tmp/music/tune.mp3"
write_midi "$tmp/music/a.mid" 60
write_jgm "$prog/songs.jgm" "Wayland List" "a.mid|Song A||30" "tune.mp3|Tune||30"
cat >"$prog/Jinglor.ini" <<INI
PlayListFile=$prog/songs.jgm
Play=1,0,1,0,0
Delays=0,0,0,0,0
MP3Player=$tmp/player.sh
RandomPick=0
ShowSplash=0
DirIncoming=$tmp/incoming/
DirListItem=$tmp/music/
INI
printf 'a.mid\r\n' >"$prog/jg_temp.cue"

# ---- The program: Wayland only, every connection it makes recorded
start_mirc
env -u DISPLAY WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland \
    strace -f -qq -e trace=connect -o "$tmp/connect.log" "$prog/jinglor" mIRC >"$tmp/jinglor.out" 2>&1 &
tracer=$!
pids+=($tracer)
wait_for '[ "$("$dde" request Jinglor version x 2>/dev/null)" = v7.17 ]' ||
    fail "the program does not answer: $(cat "$tmp/jinglor.out")"
jinglor_pid=$(pgrep -P "$tracer" -x jinglor) || fail "no program under strace"
# strace leaves its program running when it is ended itself: the program goes first.
pids=($jinglor_pid "${pids[@]}")
wait_for 'windows | grep -q "^Jinglor 98"' || fail "the main window was not shown: $(windows --ever)"

# ---- The Options sheet, opened by its key, closed by Escape
key alt+o
wait_for 'shown "Jinglor Options"' || fail "the Options sheet was not shown: $(windows)"
key Escape
wait_for '! shown "Jinglor Options"' || fail "the Options sheet stayed: $(windows)"

# ---- A message box, asked for by a poke that is answered once the box is
before=$(windows | wc -l)
"$dde" --timeout 20000 poke Jinglor ClearQueue x >"$tmp/poke.out" 2>&1 &
poker=$!
wait_for '[ "$(windows | wc -l)" -gt "$before" ]' || fail "no message box was shown: $(windows)"
[ "$(req nextinqueue x)" = a.mid ] || fail "the Queue changed before the question was answered"
key Return
wait $poker || fail "the poke that asked was not answered: $(cat "$tmp/poke.out")"
[ "$(windows | wc -l)" = "$before" ] || fail "the message box stayed: $(windows)"
[ "$(req nextinqueue x)" = "" ] || fail "Yes did not clear the Queue"

# ---- The external player, ended by Stop through its process group
poke jinglor tune.mp3
wait_for '[ -s "$tmp/player.pid" ] && [ -s "$tmp/child.pid" ]' || fail "the player did not start: $(cat "$tmp/jinglor.out")"
player=$(cat "$tmp/player.pid")
child=$(cat "$tmp/child.pid")
trap 'kill -KILL -- "-$player" 2>/dev/null || true; cleanup' EXIT
wait_for '[ "$(req PlayerState x)" = "(Playing tune.mp3)" ]' || fail "PlayerState: $(req PlayerState x)"
[ "$(ps -o pgid= -p "$child" | tr -d ' ')" = "$player" ] || fail "the player's child is not in its group"
poke stop x
wait_for '! kill -0 "$child" 2>/dev/null && ! kill -0 "$player" 2>/dev/null' ||
    fail "Stop left the player ($player) or its child ($child) running"
wait_for '[ "$(req PlayerState x)" = "(Not playing anything)" ]' || fail "after Stop: $(req PlayerState x)"

# ---- The end: the trace is complete once the program and strace have gone
kill "$jinglor_pid"
wait "$tracer" || true
# It spoke Wayland, and never tried an X server.
grep -q "$socket" "$tmp/connect.log" || fail "no Wayland connection recorded: $(head -20 "$tmp/connect.log")"
! grep -q 'X11-unix\|sin_port=htons(60[0-9][0-9])' "$tmp/connect.log" ||
    fail "the program tried X11: $(grep 'X11-unix' "$tmp/connect.log")"
! grep -qi 'xcb\|could not connect to display' "$tmp/jinglor.out" || fail "X11 in its output: $(cat "$tmp/jinglor.out")"
echo "wayland: ok"
