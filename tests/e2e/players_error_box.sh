#!/usr/bin/env bash
# A start that fails never holds up the Queue: while the error box of a song that cannot play
# (a MOD with no MOD player set) stays open, the song that plays ends on time, a queued file
# that has vanished is passed over, and the next queued song plays.
source "$(dirname "$0")/lib/fixture.sh" "$1"

write_midi "$tmp/music/a.mid" 4   # 2 s
write_midi "$tmp/music/b.mid" 2   # 1 s
write_midi "$tmp/music/gone.mid" 2
printf 'M.K.' >"$tmp/music/x.mod"
write_jgm "$prog/songs.jgm" "Test List" \
    "a.mid|Song A||-1" "b.mid|Song B||-1" "gone.mid|Gone||-1" "x.mod|No Player||-1"
cat >"$prog/Jinglor.ini" <<INI
PlayListFile=$prog/songs.jgm
Play=1,1,0,0,0
Delays=1,0,0,0,0
AcceptRequests=1
RandomPick=0
ShowSplash=0
DirIncoming=$tmp/incoming/
DirListItem=$tmp/music/
INI

start_mirc
start_jinglor
for f in gone.mid b.mid; do poke queue "bob $f"; done
rm "$tmp/music/gone.mid"
poke jinglor a.mid
[ "$(req currentfile x)" = a.mid ] || fail "a.mid does not play"
# The box of this start stays open (nobody answers it), and so does its poke.
"$dde" poke Jinglor jinglor x.mod >/dev/null 2>&1 &
sleep 0.5
[ "$(req currentfile x)" = a.mid ] || fail "the failed start stopped a.mid"

# a.mid ends, gone.mid is passed over, b.mid plays and ends: all under the open box.
wait_for '[ "$(req currentfile x)" = b.mid ]' || fail "b.mid did not follow: $(req PlayerState x)"
wait_for '[ "$(req PlayerState x)" = "(Not playing anything)" ]' ||
    fail "not inactive after the Queue: $(req PlayerState x)"
[ "$(req QueueSize x)" = "" ] || fail "Queue left: $(req QueueSize x)"
echo ok
