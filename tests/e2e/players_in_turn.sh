#!/usr/bin/env bash
# Songs that play through real player programs go on by themselves: an MP3 (mpg123), a
# module (openmpt123) and a MIDI file, queued, start and end in turn without a key pressed,
# each announced once, with the lengths read from the files stored in the Master Playlist.
# A player that ends at once with an error is the end of its song too.
source "$(dirname "$0")/lib/fixture.sh" "$1"
fixture="$build/tests/write_media_fixture"
for p in mpg123 openmpt123; do command -v $p >/dev/null || fail "$p is not installed"; done

# Each player is a small script around the real one, so the test sees when it starts and
# ends; it ends when the real player does.
mkdir "$tmp/bin"
players="$tmp/players.log"
wrap() {  # wrap NAME COMMAND...: the player NAME runs COMMAND with the song's path
    local name=$1
    shift
    printf '#!/bin/sh\necho "start $(basename "$1")" >>"%s"\n%s "$1"\nrc=$?\necho "end $(basename "$1") $rc" >>"%s"\nexit $rc\n' \
        "$players" "$*" "$players" >"$tmp/bin/$name"
    chmod +x "$tmp/bin/$name"
}
wrap mp3 mpg123 -q -o dummy
wrap mod openmpt123 -q --batch --stdout '>/dev/null'
wrap broken sh -c "'exit 3'"

"$fixture" mp3 "$tmp/music/a.mp3" 3   # 3 s
"$fixture" mod "$tmp/music/b.mod" 2   # 15.36 s
write_midi "$tmp/music/c.mid" 2       # 1 s
printf 'not really RealAudio' >"$tmp/music/e.ra"
write_jgm "$prog/songs.jgm" "Test List" \
    "a.mp3|Song A||-1" "b.mod|Song B||-1" "c.mid|Song C||-1" "e.ra|Song E||-1"
cat >"$prog/Jinglor.ini" <<INI
PlayListFile=$prog/songs.jgm
Play=1,1,1,1,0
Broadcast=0,0,0,0,0
Delays=1,0,0,0,0
AcceptRequests=1
LocalDisplay=1
RandomPick=0
ShowSplash=0
MODPlayer=$tmp/bin/mod
MP3Player=$tmp/bin/mp3
RAMPlayer=$tmp/bin/broken
DirIncoming=$tmp/incoming/
DirListItem=$tmp/music/
INI

start_mirc
start_jinglor
# The RealAudio player ends at once with an error: that is its song's end, and the next follows.
for f in a.mp3 b.mod e.ra c.mid; do poke queue "bob $f"; done
n=$(( $(log_lines) + 1 ))
poke jinglor NULL

# About 5 s: four songs of a few seconds at most, with the second between them.
played_out() { [ "$(req PlayerState x)" = "(Not playing anything)" ] && [ "$(req QueueSize x)" = "" ]; }
wait_for played_out || wait_for played_out || wait_for played_out ||
    fail "the Queue did not play out: $(req PlayerState x); players: $(cat "$players")"
# In turn: each player ended before the next song started, the MIDI file last.
[ "$(cat "$players")" = "$(printf 'start a.mp3\nend a.mp3 0\nstart b.mod\nend b.mod 0\nstart e.ra\nend e.ra 3')" ] ||
    fail "players: $(cat "$players")"
[ "$(req currentfile x)" = c.mid ] || fail "the MIDI file did not play last: $(req currentfile x)"
# One announcement batch handed over for each song.
[ "$(log_from $n | grep -c jg_ddeevent)" = 4 ] || fail "announcements: $(log_from $n)"
# The lengths from the files are in the Master Playlist.
[ "$(req reqInfoJGL a.mp3)" = 'a.mp3 \ Song A \  \ 3' ] || fail "a.mp3: $(req reqInfoJGL a.mp3)"
[ "$(req reqInfoJGL b.mod)" = 'b.mod \ Song B \  \ 15' ] || fail "b.mod: $(req reqInfoJGL b.mod)"
[ "$(req reqInfoJGL c.mid)" = 'c.mid \ Song C \  \ 1' ] || fail "c.mid: $(req reqInfoJGL c.mid)"
[ "$(req reqInfoJGL e.ra)" = 'e.ra \ Song E \  \ -1' ] || fail "e.ra: $(req reqInfoJGL e.ra)"
echo ok

