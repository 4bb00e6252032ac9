#!/usr/bin/env bash
# A flood over a real IRC server: ten users send fifty requests at once. Every request is
# queued and answered, the answers leave at the flood queue's pace (a burst of five, then one
# line per two seconds), a user past five requests in half a minute is told once, and the
# companion is still connected at the end.
source "$(dirname "$0")/lib/companion.sh" "$1"

write_midi "$tmp/music/long.mid" 160     # 80 s: plays while the requests are taken
entries=("long.mid|Long||200")
for i in $(seq -w 0 49); do entries+=("s$i.mid|Song $i||10"); done
write_jgm "$prog/songs.jgm" "Test List" "${entries[@]}"
cat >"$prog/Jinglor.ini" <<INI
PlayListFile=$prog/songs.jgm
Play=1,0,0,0,0
Broadcast=0,0,0,0,0
AcceptRequests=1
ShowSplash=0
DirIncoming=$tmp/incoming/
DirListItem=$tmp/music/
INI

start_ircd
start_client
start_program
"$dde" poke Jinglor jinglor long.mid || fail "long.mid did not start"

export port dde
"$python" - "$lib" <<'PY' || fail "scenario failed"
import os, re, subprocess, sys, time
sys.path.insert(0, sys.argv[1])
from irc_user import connect_all, joined, wait_until

port, dde = int(os.environ["port"]), os.environ["dde"]
J = r"^:jukebox!\S+ NOTICE (\S+) :(.*)$"
users = connect_all(port, ["user%d" % u for u in range(10)], ["#music"])
wait_until(lambda: joined(users[0]), 20, "the companion did not join #music")

started = time.monotonic()
for i in range(5):
    for u, user in enumerate(users):
        user.send("PRIVMSG #music :!request s%02d.mid" % (i * 10 + u))
# Two more from one user inside the half minute: told once, then nothing.
users[0].send("PRIVMSG #music :!request s00.mid")
users[0].send("PRIVMSG #music :!request s01.mid")

def queue_size():
    return subprocess.run([dde, "request", "Jinglor", "QueueSize", "x"], capture_output=True, text=True).stdout
wait_until(lambda: queue_size() == "-- I have 50 files ahead of your request.", 60,
           "the program did not queue all fifty: %s" % queue_size())
print("fifty requests queued %.2f s after the first was sent" % (time.monotonic() - started))

def answers():
    got = []
    for user in users:
        got += [(t, m.group(1), m.group(2)) for t, l in user.matching(J) for m in [re.match(J, l)]]
    return sorted(got)
wait_until(lambda: len(answers()) >= 51, 200, "not every request was answered")
time.sleep(2.5)  # one more interval: nothing further may come
got = answers()
assert len(got) == 51, len(got)
texts = [a[2] for a in got]
warning = "(Jinglor) Too many requests: please wait half a minute."
assert texts.count(warning) == 1 and [a[1] for a in got if a[2] == warning] == ["user0"]
# Nothing lost: each place in the Queue was answered exactly once, in order.
ahead = [0 if t == "-- Coming right up!" else int(re.match(r"-- I have (\d+) files? ahead", t).group(1))
         for t in texts if t != warning]
assert sorted(ahead) == list(range(50)), ahead
# Each user's answers came in the order of their requests (one socket keeps its order; lines
# to different users sent together may arrive in any order).
for user in users:
    mine = [int(re.match(r"-- I have (\d+)", a[2]).group(1)) if a[2].startswith("-- I have") else 0
            for a in got if a[1] == user.nick and a[2] != warning]
    assert mine == sorted(mine), (user.nick, mine)
for user in users:
    assert sum(1 for a in got if a[1] == user.nick and a[2] != warning) == 5, user.nick
# The pace the server saw: a burst of at most five, then one line per two seconds. The other
# users' clocks see arrivals, so allow three tenths of a second of delivery jitter.
times = [a[0] for a in got]
for w in (1.0, 4.0, 10.0, 30.0, 60.0):
    most = max(sum(1 for u in times if t <= u < t + w - 0.3) for t in times)
    assert most <= 5 + w / 2.0, (w, most)
assert times[-1] - times[0] >= (51 - 5) * 2.0 - 1.0, times[-1] - times[0]
# Still connected.
users[1].send("ISON jukebox")
users[1].wait_match(r" 303 user1 :jukebox\s*$", 10, "the companion is no longer connected")
print("ok")
PY
echo ok
