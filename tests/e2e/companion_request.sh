#!/usr/bin/env bash
# The typical request over a real IRC server: the IRC client runs the companion, which starts the real
# program as its partner, and another user on a plain socket sees the announcement (its CTCP SOUND and
# "To get" line), asks "!request", gets the Queue's answer and hears the song announced.
source "$(dirname "$0")/lib/companion.sh" "$1"

write_midi "$tmp/music/a.mid" 64       # 32 s: the next song is far enough on to be broadcast
write_midi "$tmp/music/tune.mid" 6
write_jgm "$prog/songs.jgm" "Test List" "a.mid|Song A|Artist|32" "tune.mid|Tune|Me|3"
cat >"$prog/Jinglor.ini" <<INI
PlayListFile=$prog/songs.jgm
Play=1,0,0,0,0
Broadcast=1,0,0,0,0
Delays=1,1,1,1,0
AcceptRequests=1
LocalDisplay=1
RandomPick=0
ShowSplash=0
DirIncoming=$tmp/incoming/
DirListItem=$tmp/music/
INI

start_ircd
start_client
start_program_from_client

export port dde prog
"$python" - "$lib" <<'PY' || fail "scenario failed"
import os, re, subprocess, sys, time
sys.path.insert(0, sys.argv[1])
from irc_user import IrcUser, client_do, client_log, joined, wait_until

port, dde, prog = int(os.environ["port"]), os.environ["dde"], os.environ["prog"]

def req(topic):
    return subprocess.run([dde, "request", "Jinglor", topic, "x"], capture_output=True, text=True).stdout

bob = IrcUser(port, "bob", ["#music"])
wait_until(lambda: joined(bob), 20, "the companion did not join #music")

# The user plays a song with the companion's command; the channel sees it announced.
client_do("/jinglor play a.mid")
J = r"^:jukebox!\S+ "
bob.wait_match(J + r"PRIVMSG #music :\x01SOUND a\.mid\x01$", 20, "no CTCP SOUND for a.mid")
bob.wait_match(J + r"PRIVMSG #music :\x0312Jinglor 98:\x03 \x034\x02\x02Song A \x037\(Artist\)\x03 "
               r"\x033-> \d+ bytes \(00:32\) <-\x03 \x0310To get: !jukebox a\.mid\x03$", 20,
               "no announcement line with To get for a.mid")
assert req("currentfile") == "a.mid", req("currentfile")

# The typical request: queued, answered with the Queue's text, reported in the client.
bob.send("PRIVMSG #music :!request TUNE.MID")
bob.wait_match(J + r"NOTICE bob :-- Coming right up!$", 20, "no QueueSize answer")
assert req("nextinqueue") == "TUNE.MID", req("nextinqueue")
wait_until(lambda: re.search(r"Jinglor queued:.*TUNE\.MID", client_log()), 20, "no queue report in the client")

# A second user's request now has one file ahead of it.
carol = IrcUser(port, "carol", ["#music"])
carol.send("PRIVMSG #music :!request a.mid")
carol.wait_match(J + r"NOTICE carol :-- I have 1 file ahead of your request\.$", 20, "no count for carol")
carol.send("PRIVMSG #music :!request nothere.mid")
carol.wait_match(J + r"NOTICE carol :\(Jinglor\) I don't have nothere\.mid!$", 20, "no answer for a missing file")
# A refusal naming a very long file is one message, cut to what the server relays whole: the
# client splits nothing, so what the flood queue counted is what went out.
long_name = "l" * 436 + ".mid"
carol.send("PRIVMSG #music :!request " + long_name)
refusal = carol.wait_match(J + r"NOTICE carol :\(Jinglor\) I don't have l{300,}", 20, "no refusal of the long name")
assert len(refusal.encode()) + 2 <= 512, len(refusal.encode())
carol.send("PING :after")
carol.wait_match(r"PONG .*after", 10)
time.sleep(1)
assert len(carol.matching(J + r"NOTICE carol :")) == 3, carol.matching(J + r"NOTICE carol :")
assert not carol.matching(J + r"NOTICE carol :l"), "the refusal was split"

# a.mid ends, the requested song plays and is announced in the channel.
bob.wait_match(J + r"PRIVMSG #music :\x01SOUND tune\.mid\x01$", 60, "tune.mid was not announced")
bob.wait_match(J + r"PRIVMSG #music :.*To get: !jukebox tune\.mid", 10, "no To get line for tune.mid")
assert req("currentfile") == "tune.mid", req("currentfile")
# Every batch the companion ran is gone: the program writes the next one fresh.
wait_until(lambda: not os.path.exists(os.path.join(prog, "jgt_out.tmp")), 10, "the batch was left behind")
# Nothing from the companion reached the channel twice (old batch lines were never re-run).
sounds = [l for _, l in bob.matching(J + r"PRIVMSG #music :\x01SOUND ")]
assert len(sounds) == len(set(sounds)), sounds

# The user ends the program from the client.
client_do("/jinglor quit")
wait_until(lambda: subprocess.run([dde, "request", "Jinglor", "version", "x"], capture_output=True).returncode == 2,
           20, "the program did not end")
print("ok")
PY
echo ok
