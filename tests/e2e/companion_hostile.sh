#!/usr/bin/env bash
# Hostile nicknames and file names over a real IRC server: whatever other users type reaches
# the program as data and comes back as text shown as typed; it runs no command, splits no
# line, names no path, and the companion stays connected.
source "$(dirname "$0")/lib/companion.sh" "$1"

canary="$tmp/canary"
write_midi "$tmp/music/tune.mid" 4
write_jgm "$prog/songs.jgm" "Test List" 'a$me%jg_acceptreq.mid|Dollar||2' "tune.mid|Tune||2"
cat >"$prog/Jinglor.ini" <<INI
PlayListFile=$prog/songs.jgm
Play=1,0,0,0,0
Broadcast=0,0,0,0,0
AutoRequest=1,0,0,0,0
AcceptRequests=1
ShowSplash=0
DirIncoming=$tmp/incoming/
DirListItem=$tmp/music/
INI

start_ircd
start_client
start_program

export port dde canary
"$python" - "$lib" <<'PY' || fail "scenario failed"
import os, re, subprocess, sys
sys.path.insert(0, sys.argv[1])
from irc_user import IrcUser, client_log, joined, wait_until

port, dde, canary = int(os.environ["port"]), os.environ["dde"], os.environ["canary"]
evil = IrcUser(port, "a|b", ["#music"])
tick = IrcUser(port, "x`{y}", ["#music"])
wait_until(lambda: joined(evil), 20, "the companion did not join #music")
J = r"^:jukebox!\S+ "

# Requests: a "$" and "%" in a name the user has are queued and shown as typed.
evil.send("PRIVMSG #music :!request a$me%jg_acceptreq.mid")
evil.wait_match(J + r"NOTICE a\|b :\(Jinglor\) a\$me%jg_acceptreq\.mid is queued\.$", 20, "no answer")
wait_until(lambda: re.search(r"Jinglor queued:\s*a\$me%jg_acceptreq\.mid", client_log()), 20,
           "the queue report did not show the name as typed: %s" % client_log()[-500:])
nq = subprocess.run([dde, "request", "Jinglor", "nextinqueue", "x"], capture_output=True, text=True).stdout
assert nq == "a$me%jg_acceptreq.mid", nq
for name in ["x | /quit.mid", "$(touch %s).mid" % canary, "`touch %s`.mid" % canary, "/quit"]:
    evil.send("PRIVMSG #music :!request " + name)
    evil.wait_match(J + r"NOTICE a\|b :\(Jinglor\) I don't have " + re.escape(name) + "!$", 20,
                    "no answer for %r" % name)
# Control bytes of an asked name are not echoed: the notice carries no CTCP of theirs.
ctl = IrcUser(port, "ctl", ["#music"])
ctl.send("PRIVMSG #music :!request \x01VERSION\x01")
ctl.wait_match(J + r"NOTICE ctl :\(Jinglor\) I don't have VERSION!$", 20, "no plain answer to a CTCP name")

# A sound with a hostile name from a hostile nick: the program's auto-request comes back to
# that nick as one line, shown as typed.
tick.send("PRIVMSG #music :\x01SOUND evil | quit $me.mid\x01")
tick.wait_match(J + r"PRIVMSG x`\{y\} :!x`\{y\} evil ¦ quit \$me\.mid \x0312\(Jinglor Auto-Request\)\x03$", 20,
                "no auto-request to the hostile nick")
tick.send("PRIVMSG #music :\x01SOUND ../../etc/passwd.mid\x01")

# Information requests with shell text in them.
tick.send("PRIVMSG jukebox :\x01RU98_USERINFOREQ $(id)`id`%jg_acceptreq.mid\x01")
tick.wait_match(J + r"NOTICE x`\{y\} :\(Jinglor\) I don't have \$\(id\)`id`%jg_acceptreq\.mid!$", 20,
                "no answer to the information request")
tick.send("PRIVMSG jukebox :\x01RU98_USERINFOREQ tune.mid\x01")
tick.wait_match(J + r"NOTICE x`\{y\} :\x01RU98_USERINFOREQ tune\.mid \\ Tune \\  \\ 2\x01$", 20,
                "no information reply")

# File requests that reach outside the playlist.
for name in ["../music/tune.mid", "../../etc/passwd", "$(touch %s)" % canary, "tune.mid /etc/passwd"]:
    tick.send("PRIVMSG #music :!jukebox " + name)
tick.send("PRIVMSG #music :!jukebox tune.mid")
tick.wait_file("tune.mid", 30)

# Nothing ran, nothing went anywhere else, everyone is still here.
assert not os.path.exists(canary), "a command ran"
assert not evil.matching(J + r"PRIVMSG #music"), evil.matching(J + r"PRIVMSG #music")
for user in (evil, ctl):
    assert not user.matching(J + r"NOTICE \S+ :.*\x01"), user.matching(J + r"NOTICE \S+ :.*\x01")
offers = [l for _, l in tick.matching(J + r"PRIVMSG \S+ :\x01DCC SEND ")]
assert len(offers) == 1 and " tune.mid " in offers[0], offers
asked = [l for _, l in tick.matching(J + r"PRIVMSG \S+ :!")]
assert len(asked) == 1, asked
evil.send("ISON jukebox")
evil.wait_match(r" 303 \S+ :jukebox\s*$", 10, "the companion is no longer connected")
assert subprocess.run([dde, "request", "Jinglor", "version", "x"], capture_output=True, text=True).stdout == "v7.17"
print("ok")
PY
echo ok
