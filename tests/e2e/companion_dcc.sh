#!/usr/bin/env bash
# Files traded by DCC over a real IRC server: another user's sound makes the program ask for a
# file it lacks, which arrives in the Incoming Directory; "!<nick> <file>" is answered with the
# file, received whole; names that reach outside the playlist send nothing.
source "$(dirname "$0")/lib/companion.sh" "$1"

write_midi "$tmp/music/tune.mid" 40
write_midi "$tmp/music/b.mid" 4
write_midi "$tmp/music/secret.mid" 4     # on disk beside the songs, but in no playlist
head -c 300000 /dev/urandom >>"$tmp/music/tune.mid"   # big enough to take many blocks
write_midi "$tmp/music/my song.mid" 4
write_jgm "$prog/songs.jgm" "Test List" "b.mid|B||2" "my song.mid|Mine||2" "tune.mid|Tune|Me|20"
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

export port dde prog tmp
"$python" - "$lib" <<'PY' || fail "scenario failed"
import os, sys, time
sys.path.insert(0, sys.argv[1])
from irc_user import IrcUser, joined, wait_until

port, tmp = int(os.environ["port"]), os.environ["tmp"]
J = r"^:jukebox!\S+ "
bob = IrcUser(port, "bob", ["#music"])
carol = IrcUser(port, "carol", ["#music"])
wait_until(lambda: joined(bob), 20, "the companion did not join #music")

# ---- Auto-request: bob plays a sound the user lacks; the file comes back by DCC.
carol_data = os.urandom(5000)
carol.offer_file("jukebox", "unasked.mid", carol_data)     # nobody asked carol for anything
bob.send("PRIVMSG #music :\x01SOUND wanted.mid\x01")
bob.wait_match(J + r"PRIVMSG bob :!bob wanted\.mid \x0312\(Jinglor Auto-Request\)\x03$", 20,
               "no auto-request from the program")
wanted = os.urandom(250000)
bob.offer_file("jukebox", "wanted.mid", wanted)
target = os.path.join(tmp, "incoming", "wanted.mid")
wait_until(lambda: os.path.exists(target) and open(target, "rb").read() == wanted, 30,
           "wanted.mid did not arrive whole in the Incoming Directory")
assert not os.path.exists(os.path.join(tmp, "downloads", "wanted.mid"))
for folder in ("incoming", "downloads"):
    assert not os.path.exists(os.path.join(tmp, folder, "unasked.mid")), "an unasked offer was accepted"
# A name with blanks keeps them both ways: the program looks for that very name.
bob.send("PRIVMSG #music :\x01SOUND new song.mid\x01")
bob.wait_match(J + r"PRIVMSG bob :!bob new song\.mid \x0312\(Jinglor Auto-Request\)\x03$", 20,
               "no auto-request for a name with blanks")
spaced = os.urandom(3000)
bob.offer_file("jukebox", "new song.mid", spaced)
target = os.path.join(tmp, "incoming", "new song.mid")
wait_until(lambda: os.path.exists(target) and open(target, "rb").read() == spaced, 30,
           "new song.mid did not arrive whole under its own name")
assert not os.path.exists(os.path.join(tmp, "incoming", "new_song.mid"))
# The same sound again: the file is there now, so nothing more is asked.
time.sleep(5.5)  # past the program's five seconds of remembering the last sound
bob.send("PRIVMSG #music :\x01SOUND wanted.mid\x01")

# ---- "!jukebox <file>": the user's own files only.
for bad in ["secret.mid", "../music/tune.mid", "/etc/passwd", "..", "absent.mid", "tune.mid/"]:
    bob.send("PRIVMSG #music :!jukebox " + bad)
bob.send("PRIVMSG #music :!jukebox TUNE.MID")
data = bob.wait_file("tune.mid", 60)
assert data == open(os.path.join(tmp, "music", "tune.mid"), "rb").read(), "tune.mid arrived changed"
bob.send("PRIVMSG jukebox :!jukebox b.mid")       # in private too
assert bob.wait_file("b.mid", 30) == open(os.path.join(tmp, "music", "b.mid"), "rb").read()
bob.send("PRIVMSG #music :!jukebox my song.mid")
assert bob.wait_file("my song.mid", 30) == open(os.path.join(tmp, "music", "my song.mid"), "rb").read()
offers = [l for _, l in bob.matching(J + r"PRIVMSG bob :\x01DCC SEND ")]
assert len(offers) == 3 and "tune.mid" in offers[0] and "b.mid" in offers[1], offers
assert '"my song.mid"' in offers[2], offers
asked = [l for _, l in bob.matching(J + r"PRIVMSG bob :!bob ")]
assert len(asked) == 2, asked
print("ok")
PY
echo ok
