#!/bin/bash
# jinglor-dde runs once per request or poke, so it loads only the C and C++ runtimes: no Qt,
# no FluidSynth, no sound or display libraries. "serve" still works, through the stand-in
# server program beside it, under the same process id (a script's kill reaches it).
set -u
BIN="$1"
TOOL="$BIN/jinglor-dde"
WORK=$(mktemp -d)
export JINGLOR_DDE_DIR="$WORK/dde"
SERVER=
cleanup() { [ -n "$SERVER" ] && kill "$SERVER" 2>/dev/null; rm -rf "$WORK"; }
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

libs=$(ldd "$TOOL") || fail "ldd failed on $TOOL"
for heavy in libQt libfluidsynth libpulse libjack libSDL libX11 libdbus; do
    if grep -q "$heavy" <<<"$libs"; then fail "jinglor-dde links $heavy:"$'\n'"$libs"; fi
done

"$TOOL" serve light --log "$WORK/log" 2>"$WORK/err" &
SERVER=$!
for _ in $(seq 1 600); do
    grep -q '^jinglor-dde: serving' "$WORK/err" 2>/dev/null && break
    kill -0 "$SERVER" 2>/dev/null || fail "server ended: $(cat "$WORK/err")"
    sleep 0.05
done
"$TOOL" poke light command "hello" || fail "poke to the stand-in not acknowledged"
[ "$(cat "$WORK/log")" = $'command\thello' ] || fail "log holds: $(cat "$WORK/log")"
[ "$(readlink "/proc/$SERVER/exe")" = "$(readlink -f "$BIN/jinglor-dde-serve")" ] ||
    fail "the server is not the stand-in program under the tool's process id"
kill "$SERVER"
wait "$SERVER"
SERVER=
[ ! -e "$JINGLOR_DDE_DIR/light" ] || fail "socket left behind after SIGTERM"
echo OK
