#!/usr/bin/env bash
# Another user's suggestion end to end, answered as a user answers it: the real program runs
# on an X server (Xvfb), the question box opens inside the poke, and xdotool presses its keys.
export QT_QPA_PLATFORM=xcb
source "$(dirname "$0")/lib/fixture.sh" "$1"

display=""
for n in $(seq 140 180); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || fail "no free X display"
Xvfb "$display" -nolock -nolisten tcp -screen 0 1024x768x24 >"$tmp/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY=$display
wait_for 'xdotool getdisplaygeometry >/dev/null 2>&1' || fail "Xvfb did not start"

write_midi "$tmp/music/tune.mid" 2
write_jgm "$prog/songs.jgm" "Test List" "tune.mid|Mine|Old|200"
cat >"$prog/Jinglor.ini" <<INI
PlayListFile=$prog/songs.jgm
Play=1,0,0,0,0
ShowSplash=0
DirListItem=$tmp/music/
INI
start_mirc
start_jinglor

# Pokes the suggestion in the background (it is acknowledged once the box is answered),
# waits for the question box and presses `key` in it.
suggest_and_answer() {
    local data=$1 key=$2 box=""
    "$dde" --timeout 20000 poke Jinglor Suggestion "$data" &
    local poker=$!
    for _ in $(seq 100); do
        box=$(xdotool search --onlyvisible --name '^Jinglor$' 2>/dev/null | head -n 1) && [ -n "$box" ] && break
        sleep 0.1
    done
    [ -n "$box" ] || fail "no question box appeared"
    sleep 0.3
    xdotool windowfocus --sync "$box" key "$key"
    wait "$poker" || fail "the suggestion poke was not acknowledged"
}

n=$(( $(log_lines) + 1 ))
suggest_and_answer 'mIRC bob tune.mid \ Theirs \ Better \ 180' Escape
[ "$(req reqInfoJGL tune.mid)" = 'tune.mid \ Mine \ Old \ 200' ] || fail "declined suggestion changed the entry"
log_from $n | grep -q "needs your attention" || fail "no attention line: $(log_from $n | cat -A)"
log_from $n | grep -q "Thanks" && fail "a declined suggestion was answered"

n=$(( $(log_lines) + 1 ))
suggest_and_answer 'mIRC bob tune.mid \ Theirs \ Better \ 180' Return
[ "$(req reqInfoJGL tune.mid)" = 'tune.mid \ Theirs \ Better \ 200' ] ||
    fail "accepted suggestion: $(req reqInfoJGL tune.mid)"
log_from $n | grep -q "$(printf 'command\t/.notice bob (Jinglor) Thanks for the update on tune.mid!')" ||
    fail "no thanks: $(log_from $n | cat -A)"

# A suggestion about a file the user lacks asks nothing.
n=$(( $(log_lines) + 1 ))
poke Suggestion 'mIRC bob other.mid \ T \ D \ 10'
[ "$(log_from $n)" = "$(printf 'command\t/.notice bob (Jinglor) I don'"'"'t have other.mid!')" ] ||
    fail "missing-file suggestion: $(log_from $n | cat -A)"
echo ok
