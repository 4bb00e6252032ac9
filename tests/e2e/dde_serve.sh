#!/bin/bash
# jinglor-dde serve as the stand-in mIRC, driven by the tool's own poke and request:
# exit codes, the log line per poke (bytes unchanged, no 100-byte cut), names without regard
# to case, one server per name, and a clean exit on SIGTERM and SIGINT that removes the socket.
set -u
BIN="$1"
TOOL="$BIN/jinglor-dde"
WORK=$(mktemp -d)
export JINGLOR_DDE_DIR="$WORK/dde"
SERVER=
cleanup() { [ -n "$SERVER" ] && kill "$SERVER" 2>/dev/null; rm -rf "$WORK"; }
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Starts a server in the background and waits until it says it is serving (up to 30 s: a
# loaded machine can take seconds to start a program).
start_server() {
    "$TOOL" serve "$@" 2>"$WORK/serve.err" &
    SERVER=$!
    for _ in $(seq 1 600); do
        grep -q '^jinglor-dde: serving' "$WORK/serve.err" 2>/dev/null && return 0
        kill -0 "$SERVER" 2>/dev/null || break
        sleep 0.05
    done
    fail "server did not start: $(cat "$WORK/serve.err")"
}

# Before any server: no such service.
"$TOOL" poke mIRC command x 2>/dev/null; [ $? -eq 2 ] || fail "poke without a server should exit 2"
"$TOOL" request mIRC command x 2>/dev/null; [ $? -eq 2 ] || fail "request without a server should exit 2"
"$TOOL" bogus 2>/dev/null; [ $? -eq 64 ] || fail "unknown command should exit 64"
"$TOOL" poke mIRC command 2>/dev/null; [ $? -eq 64 ] || fail "missing data should exit 64"

LOG="$WORK/mirc.log"
start_server mIRC --log "$LOG"
[ -S "$JINGLOR_DDE_DIR/mirc" ] || fail "socket file is not the lower-cased service name"
[ "$(stat -c %a "$JINGLOR_DDE_DIR")" = 700 ] || fail "socket folder is not 0700"

# A second server under the same name (in another case) is refused while the first runs.
"$TOOL" serve MIRC 2>/dev/null; [ $? -eq 1 ] || fail "a second server for the same name should fail"

# Colour 4, bold, a CTCP and a DEL: mIRC's control bytes pass unchanged.
CTRL=$'/echo -a \x03''4'$'\x02Jinglor\x02 \x01SOUND x\x01 a\x7Fb'
LONG=$(printf 'x%.0s' $(seq 1 300))
"$TOOL" poke mIRC command "$CTRL" || fail "poke with control bytes not acknowledged"
"$TOOL" poke MIRC Command "$LONG" || fail "long poke not acknowledged"
"$TOOL" poke mirc other "" || fail "empty poke not acknowledged"
"$TOOL" request mIRC command x >"$WORK/reply"; rc=$?
[ $rc -eq 1 ] || fail "request to the stand-in should be no data (exit 1), got $rc"
[ ! -s "$WORK/reply" ] || fail "no-data request printed something"

printf 'command\t%s\nCommand\t%s\nother\t\n' "$CTRL" "$LONG" >"$WORK/want"
cmp "$LOG" "$WORK/want" || fail "log differs: $(od -c "$LOG" | head)"

kill -TERM "$SERVER"; wait "$SERVER"; rc=$?; SERVER=
[ $rc -eq 0 ] || fail "serve exited $rc on SIGTERM"
[ ! -e "$JINGLOR_DDE_DIR/mirc" ] || fail "socket left behind after SIGTERM"
"$TOOL" poke mIRC command x 2>/dev/null; [ $? -eq 2 ] || fail "poke after the server ended should exit 2"

# Standard output as the log, and SIGINT.
# Its own error file: the first server's "serving" line must not be mistaken for this one's.
"$TOOL" serve Jinglor >"$WORK/stdout.log" 2>"$WORK/serve2.err" &
SERVER=$!
for _ in $(seq 1 600); do grep -q serving "$WORK/serve2.err" && break; sleep 0.05; done
grep -q serving "$WORK/serve2.err" || fail "stdout server did not start: $(cat "$WORK/serve2.err")"
"$TOOL" poke jinglor queue "mIRC song.mid" || fail "poke to the stdout server not acknowledged"
[ "$(cat "$WORK/stdout.log")" = "$(printf 'queue\tmIRC song.mid')" ] || fail "stdout log: $(cat "$WORK/stdout.log")"
kill -INT "$SERVER"; wait "$SERVER"; rc=$?; SERVER=
[ $rc -eq 0 ] || fail "serve exited $rc on SIGINT"
[ ! -e "$JINGLOR_DDE_DIR/jinglor" ] || fail "socket left behind after SIGINT"

# A folder others can write is refused by both ends.
chmod 0777 "$JINGLOR_DDE_DIR"
"$TOOL" serve mIRC 2>"$WORK/refused.err"; [ $? -eq 1 ] || fail "serve in a world-writable folder should fail"
grep -q 'other users' "$WORK/refused.err" || fail "no reason given: $(cat "$WORK/refused.err")"
echo PASS
