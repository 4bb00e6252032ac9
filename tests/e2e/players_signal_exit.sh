#!/usr/bin/env bash
# SIGTERM, SIGHUP and SIGINT end the program as Exit does, without a dialog: the Queue
# queued since start-up is in the snapshot, the Master Playlist changed meanwhile (a length
# read from a file) is saved, the DDE socket is gone, an external player that ignores the
# close request has been ended, and the exit status is 0.
source "$(dirname "$0")/lib/fixture.sh" "$1"

mkdir "$tmp/bin"
# A player that ignores SIGTERM and never ends by itself.
printf '#!/bin/sh\ntrap "" TERM\necho $$ >"%s/player.pid"\nwhile :; do sleep 0.1; done\n' "$tmp" \
    >"$tmp/bin/stubborn"
chmod +x "$tmp/bin/stubborn"
"$build/tests/write_media_fixture" mp3 "$tmp/music/a.mp3" 3
write_midi "$tmp/music/b.mid" 2
write_midi "$tmp/music/c.mid" 2

for sig in TERM HUP INT; do
    rm -f "$prog/jg_temp.cue" "$tmp/player.pid"
    write_jgm "$prog/songs.jgm" "Test List" "a.mp3|Song A||-1" "b.mid|Song B||-1" "c.mid|Song C||-1"
    cat >"$prog/Jinglor.ini" <<INI
PlayListFile=$prog/songs.jgm
Play=1,0,1,0,0
Delays=1,0,0,0,0
AcceptRequests=1
RandomPick=0
ShowSplash=0
MP3Player=$tmp/bin/stubborn
DirIncoming=$tmp/incoming/
DirListItem=$tmp/music/
INI
    : >"$mirclog"
    start_mirc
    # A background job starts with SIGINT ignored, which the program would keep.
    env --default-signal=INT "$prog/jinglor" mIRC >"$tmp/jinglor.out" 2>&1 &
    jinglor_pid=$!
    pids+=($jinglor_pid)
    wait_for '[ "$(req version x 2>/dev/null)" = v7.17 ]' || fail "SIG$sig: no service"
    poke jinglor a.mp3
    for f in c.mid b.mid; do poke queue "bob $f"; done
    wait_for '[ -s "$tmp/player.pid" ]' || fail "SIG$sig: the player did not start"
    player=$(cat "$tmp/player.pid")
    kill -$sig $jinglor_pid
    set +e
    wait $jinglor_pid
    status=$?
    set -e
    [ $status = 0 ] || fail "SIG$sig: exit status $status: $(cat "$tmp/jinglor.out")"
    [ "$(cat "$prog/jg_temp.cue")" = "$(printf 'c.mid\r\nb.mid\r')" ] ||
        fail "SIG$sig: Queue snapshot: $(cat -A "$prog/jg_temp.cue" 2>&1)"
    # The length read from a.mp3 at its start was saved with the Master Playlist.
    entry=$({ jgm_string a.mp3; jgm_string "Song A"; jgm_string ""; le32 3; } | od -An -tx1 | tr -d ' \n')
    [[ "$(od -An -tx1 "$prog/songs.jgm" | tr -d ' \n')" == *"$entry"* ]] ||
        fail "SIG$sig: the length of a.mp3 was not saved"
    [ "$(ls -A "$tmp/dde")" = mirc ] || fail "SIG$sig: sockets: $(ls -A "$tmp/dde")"
    ! kill -0 "$player" 2>/dev/null || fail "SIG$sig: the player plays on: $(ps -o pid,ppid,stat,cmd -p $player)"
    # The stand-in mIRC of this round.
    kill "${pids[-2]}"
    wait "${pids[-2]}" 2>/dev/null || true
    pids=()
done
echo ok
