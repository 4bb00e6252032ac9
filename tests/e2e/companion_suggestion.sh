#!/usr/bin/env bash
# Information between users over a real IRC server, answered as a user answers it: the real
# program runs on an X server (Xvfb) and xdotool presses the key in its question box. One user
# offers information unasked; the user asks another for theirs; the client never waits meanwhile.
export QT_QPA_PLATFORM=xcb
source "$(dirname "$0")/lib/companion.sh" "$1"

start_xvfb

write_midi "$tmp/music/tune.mid" 2
write_jgm "$prog/songs.jgm" "Test List" "tune.mid|Mine|Old|200" "other.mid|Other|Thing|20"
cat >"$prog/Jinglor.ini" <<INI
PlayListFile=$prog/songs.jgm
Play=1,0,0,0,0
ShowSplash=0
DirListItem=$tmp/music/
INI

start_ircd
start_client
start_program

# Presses `key` in the question box once it shows.
answer_box() {
    local key=$1 box=""
    for _ in $(seq 150); do
        box=$(xdotool search --onlyvisible --name '^Jinglor$' 2>/dev/null | head -n 1) && [ -n "$box" ] && break
        sleep 0.1
    done
    [ -n "$box" ] || fail "no question box appeared"
    sleep 0.3
    xdotool windowfocus --sync "$box" key "$key"
}
export port dde
"$python" - "$lib" >"$tmp/scenario.out" 2>&1 <<'PY' &
import os, subprocess, sys
sys.path.insert(0, sys.argv[1])
from irc_user import IrcUser, client_do, joined, wait_until

port, dde = int(os.environ["port"]), os.environ["dde"]
def req(topic, item):
    return subprocess.run([dde, "request", "Jinglor", topic, item], capture_output=True, text=True).stdout
J = r"^:jukebox!\S+ "
bob = IrcUser(port, "bob", ["#music"])
carol = IrcUser(port, "carol", ["#music"])
wait_until(lambda: joined(bob), 20, "the companion did not join #music")

# bob offers information unasked; the box opens (accepted by the script below with Return).
bob.send("PRIVMSG jukebox :\x01RU98_SUGGESTION tune.mid \\ Theirs \\ Better \\ 180\x01")
# While the question waits, the companion still answers: an information request.
carol.send("PRIVMSG jukebox :\x01RU98_USERINFOREQ OTHER.MID\x01")
carol.wait_match(J + r"NOTICE carol :\x01RU98_USERINFOREQ OTHER\.MID \\ Other \\ Thing \\ 20\x01$", 20,
                 "no information reply while the question was open")
print("box1", flush=True)
bob.wait_match(J + r"NOTICE bob :\(Jinglor\) Thanks for the update on tune\.mid!$", 40, "no thanks to bob")
assert req("reqInfoJGL", "tune.mid") == "tune.mid \\ Theirs \\ Better \\ 200", req("reqInfoJGL", "tune.mid")

# The user asks carol about other.mid; carol's answer becomes a question (declined: Escape).
client_do("/jinglor askinfo carol other.mid")
carol.wait_match(J + r"PRIVMSG carol :\x01RU98_USERINFOREQ other\.mid\x01$", 20, "the user's question did not reach carol")
carol.send("NOTICE jukebox :\x01RU98_USERINFOREQ other.mid \\ Carols \\ Version \\ 25\x01")
print("box2", flush=True)
# An answer nobody asked for asks nothing: bob's reply about tune.mid is dropped.
bob.send("NOTICE jukebox :\x01RU98_USERINFOREQ tune.mid \\ Sneaky \\ Change \\ 1\x01")
print("done", flush=True)
PY
scenario=$!
pids+=($scenario)
wait_for 'grep -q box1 "$tmp/scenario.out"' || fail "scenario: $(cat "$tmp/scenario.out")"
answer_box Return
for _ in $(seq 300); do grep -q box2 "$tmp/scenario.out" && break; kill -0 $scenario 2>/dev/null || break; sleep 0.1; done
grep -q box2 "$tmp/scenario.out" || fail "scenario: $(cat "$tmp/scenario.out")"
answer_box Escape
wait "$scenario" || fail "scenario: $(cat "$tmp/scenario.out")"
grep -q done "$tmp/scenario.out" || fail "scenario: $(cat "$tmp/scenario.out")"
[ "$("$dde" request Jinglor reqInfoJGL other.mid)" = 'other.mid \ Other \ Thing \ 20' ] ||
    fail "a declined answer changed the entry"
sleep 1
[ "$("$dde" request Jinglor reqInfoJGL tune.mid)" = 'tune.mid \ Theirs \ Better \ 200' ] ||
    fail "an answer nobody asked for changed the entry"
[ -z "$(xdotool search --onlyvisible --name '^Jinglor$' 2>/dev/null || true)" ] || fail "a question box is still open"

# Started with no Incoming Directory: the companion chose one in the download folder, sent it,
# and the option sync that followed brought it back (kept in the client's settings).
incoming="$tmp/home/Downloads/jinglor-incoming/"
[ "$(stat -c %a "$incoming")" = 700 ] || fail "no private default Incoming Directory"
client_save
wait_for 'client_stored jg_dirincoming "$incoming"' ||
    fail "the default Incoming Directory did not come back: $(client_settings)"
echo ok
