#!/usr/bin/env bash
# The program as a desktop media player: the real program on a private session bus, driven
# and watched with playerctl as the desktop's media controls would. Status, metadata,
# position, next, stop, play and play-pause, and the change signals seen by a follower.
source "$(dirname "$0")/lib/fixture.sh" "$1"
command -v playerctl >/dev/null || fail "playerctl is not installed (scripts/install-deps)"
command -v dbus-daemon >/dev/null || fail "dbus-daemon is not installed"

# A session bus of this test's own.
dbus-daemon --session --nofork --print-address=3 3>"$tmp/bus.address" 2>"$tmp/bus.err" &
pids+=($!)
wait_for '[ -s "$tmp/bus.address" ]' || fail "no private session bus"
export DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$tmp/bus.address")

write_midi "$tmp/music/a.mid" 60       # 30 s: plays on while the test looks
write_midi "$tmp/music/b c.mid" 60
write_midi "$tmp/music/d.mid" 60
write_jgm "$prog/songs.jgm" "Desk List" \
    "a.mid|Song A|Artist|30" "b c.mid|Song B C||30" "d.mid|Song D||30"
cat >"$prog/Jinglor.ini" <<INI
PlayListFile=$prog/songs.jgm
Play=1,0,0,0,0
Delays=0,3,3,3,0
RandomPick=0
ShowSplash=0
DirIncoming=$tmp/incoming/
DirListItem=$tmp/music/
INI
printf 'b c.mid\r\nd.mid\r\n' >"$prog/jg_temp.cue"

start_mirc
start_jinglor
pc() { playerctl -p jinglor "$@" 2>&1; }
wait_for 'playerctl -l 2>/dev/null | grep -qx jinglor' || fail "jinglor is not among the players: $(playerctl -l 2>&1)"
# Everything the follower sees from here on, one status a line.
playerctl -p jinglor --follow status >"$tmp/follow.log" 2>&1 &
pids+=($!)
playerctl -p jinglor --follow metadata --format '{{title}}' >"$tmp/titles.log" 2>&1 &
pids+=($!)
# Both have printed what they see now before anything changes.
wait_for '[ -s "$tmp/follow.log" ] && [ -s "$tmp/titles.log" ]' || fail "the followers did not start"

[ "$(pc status)" = Stopped ] || fail "status at start: $(pc status)"
[ "$(pc metadata mpris:trackid | tr -d "'")" = /org/mpris/MediaPlayer2/TrackList/NoTrack ] ||
    fail "trackid with no song: $(pc metadata mpris:trackid)"

# ---- A song plays
poke jinglor a.mid
wait_for '[ "$(pc status)" = Playing ]' || fail "status while a.mid plays: $(pc status)"
[ "$(pc metadata xesam:title)" = "Song A" ] || fail "title: $(pc metadata xesam:title)"
[ "$(pc metadata xesam:url)" = "file://$tmp/music/a.mid" ] || fail "url: $(pc metadata xesam:url)"
[ "$(pc metadata mpris:length)" = 30000000 ] || fail "length: $(pc metadata mpris:length)"
[ "$(pc metadata --format '{{playerName}}|{{title}}')" = "jinglor|Song A" ] || fail "format: $(pc metadata --format '{{playerName}}|{{title}}')"
sleep 1.2
position=$(pc position)
case "$position" in [0-9]*) ;; *) fail "position: $position";; esac
awk -v p="$position" 'BEGIN { exit !(p >= 1 && p <= 30) }' || fail "position after a second: $position"

# ---- Next: as when the song ends, the Queue's head follows (no pause between MIDI songs here)
pc next >/dev/null || fail "next was refused"
wait_for '[ "$(req currentfile x)" = "b c.mid" ]' || fail "next did not play the Queue's head: $(req currentfile x)"
wait_for '[ "$(pc metadata xesam:title)" = "Song B C" ]' || fail "title after next: $(pc metadata xesam:title)"
[ "$(pc metadata xesam:url)" = "file://$tmp/music/b%20c.mid" ] || fail "url after next: $(pc metadata xesam:url)"
[ "$(pc status)" = Playing ] || fail "status after next: $(pc status)"

# ---- Stop: as the Stop button, nothing follows
pc stop >/dev/null || fail "stop was refused"
wait_for '[ "$(pc status)" = Stopped ]' || fail "status after stop: $(pc status)"
[ "$(req PlayerState x)" = "(Not playing anything)" ] || fail "PlayerState after stop: $(req PlayerState x)"
sleep 1
[ "$(pc status)" = Stopped ] || fail "something followed the stop: $(pc status)"

# ---- Play: the PLAY button, the next in the Queue
pc play >/dev/null || fail "play was refused"
wait_for '[ "$(req currentfile x)" = d.mid ]' || fail "play did not start the Queue's next: $(req currentfile x)"
wait_for '[ "$(pc status)" = Playing ]' || fail "status after play: $(pc status)"
[ "$(pc metadata title)" = "Song D" ] || fail "title after play: $(pc metadata title)"
# Play while playing changes nothing.
pc play >/dev/null
sleep 0.5
[ "$(req currentfile x)" = d.mid ] || fail "play while playing changed the song"

# ---- The play/pause key stops, and starts again
pc play-pause >/dev/null
wait_for '[ "$(pc status)" = Stopped ]' || fail "play-pause while playing: $(pc status)"
pc play-pause >/dev/null
wait_for '[ "$(pc status)" = Playing ]' || fail "play-pause while stopped: $(pc status)"

# The follower heard every change (PropertiesChanged), in order.
wait_for '[ "$(tail -n 1 "$tmp/follow.log")" = Playing ]' || fail "follower's last status: $(cat "$tmp/follow.log")"
seen=$(uniq "$tmp/follow.log" | tr '\n' ' ')
[ "$seen" = "Stopped Playing Stopped Playing Stopped Playing " ] || fail "follower saw: $seen"
titles=$(grep -v '^$' "$tmp/titles.log" | uniq | head -n 3 | tr '\n' '|')
[ "$titles" = "Song A|Song B C|Song D|" ] || fail "follower's titles: $(cat "$tmp/titles.log")"
echo "mpris: ok"
