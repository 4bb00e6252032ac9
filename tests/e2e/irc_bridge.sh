#!/usr/bin/env bash
# The IRC bridge end to end: the real program with a prepared playlist, a stand-in mIRC, and
# jinglor-dde as the companion script. A request is queued, reported and played; every
# request topic answers; options, user information and sounds are handled.
source "$(dirname "$0")/lib/fixture.sh" "$1"

write_midi "$tmp/music/a.mid" 8        # 4 s
write_midi "$tmp/music/tune.mid" 6     # 3 s: long enough to be seen playing under load
write_midi "$tmp/music/b.mid" 2
long238=$(printf 'x%.0s' $(seq 238))
write_jgm "$prog/songs.jgm" "Test List" \
    "a.mid|Song A|Artist|4" "a1.mid|$long238||-1" "a2.mid|${long238}y||-1" \
    "b.mid|Song B||1" "tune.mid|Tune|Me|3"
cat >"$prog/Jinglor.ini" <<INI
PlayListFile=$prog/songs.jgm
Play=1,0,0,0,0
Broadcast=1,0,0,0,0
AutoRequest=1,0,0,0,0
Delays=3,3,3,3,0
AcceptRequests=1
LocalDisplay=1
RandomPick=0
ShowSplash=0
DirIncoming=$tmp/incoming/
DirListItem=$tmp/music/
INI

start_mirc
start_jinglor
batch="$prog/jgt_out.tmp"
C=$'\x03' A=$'\x01' B=$'\x02'

# ---- Requests while inactive
[ "$(req QueueSize x)" = "" ] || fail "QueueSize while inactive"
[ "$(req activity x)" = "Jinglor is inactive." ] || fail "activity inactive"
[ "$(req PlayerState x)" = "(Not playing anything)" ] || fail "PlayerState inactive"
[ "$(req reqInfo tune.mid)" = "Tune (Me) -> 35 bytes (00:03) <-" ] || fail "reqInfo: $(req reqInfo tune.mid)"
[ "$(req REQINFOCOLOR tune.mid | od -c)" = "$(printf '%s' "${C}4${B}${B}Tune ${C}7(Me)${C} ${C}3-> 35 bytes (00:03) <-${C}" | od -c)" ] ||
    fail "reqInfoColor: $(req reqInfoColor tune.mid | cat -A)"
[ "$(req reqInfoJGL tune.mid)" = 'tune.mid \ Tune \ Me \ 3' ] || fail "reqInfoJGL"
[ "$(req getPath tune.mid)" = "$tmp/music/tune.mid" ] || fail "getPath: $(req getPath tune.mid)"
[ "$(req reqInfo absent.mid)" = "" ] || fail "reqInfo of an absent file"
[ "$(req version x)" = "v7.17" ] || fail "version"
[ "$(req foo x)" = '$null' ] || fail "unknown topic"
# 255 characters arrive whole, 256 arrive as no data.
[ "$(req reqInfoJGL a1.mid | wc -c)" = 255 ] || fail "a 255-character reply"
set +e; req reqInfoJGL a2.mid >/dev/null; rc=$?; set -e
[ $rc = 1 ] || fail "a 256-character reply gave exit $rc"

# ---- The typical request: a song plays, another user's request is queued and reported
n=$(( $(log_lines) + 1 ))
poke jinglor a.mid
[ "$(req currentfile x)" = a.mid ] || fail "currentfile a.mid"
[ "$(req PlayerState x)" = "(Playing a.mid)" ] || fail "PlayerState playing"
grep -q "SOUND a.mid" "$batch" || fail "a.mid was not broadcast: $(cat -A "$batch")"
[ "$(log_from $n)" = "$(printf 'command\t/jg_ddeevent %s' "$batch")" ] || fail "announcement hand-over: $(log_from $n | cat -A)"
[ "$(req QueueSize x)" = "-- Coming right up!" ] || fail "QueueSize while playing"
case "$(req activity x)" in "Playing: Song A (Artist) -> "*) ;; *) fail "activity playing: $(req activity x)";; esac

poke queue "bob TUNE.MID"
poke queue "bob nothere.mid"
[ "$(req QueueSize x)" = "-- I have 1 file ahead of your request." ] || fail "QueueSize with one"
[ "$(req nextinqueue x)" = "TUNE.MID" ] || fail "nextinqueue"
n=$(( $(log_lines) + 1 ))
poke queueDone mIRC
# The queue lines are appended to what the batch held (the stand-in runs nothing).
[ "$(tail -n 2 "$batch")" = "$(printf '//set %% $+ jg_queuetemp %%jg_queuetemp $+ , TUNE.MID\r\n//jg_queuedone -a')" ] ||
    fail "queue batch: $(cat -A "$batch")"
[ "$(log_from $n)" = "$(printf 'command\t//jg_ddeevent %s' "$batch")" ] || fail "queueDone hand-over"

# a.mid ends, the three Standby seconds count down, then the requested file plays.
wait_for '[ "$(req PlayerState x)" = "(Stand by...)" ]' || fail "no Standby after a.mid"
case "$(req activity x)" in "Standby: (-00:0"[123]")") ;; *) fail "activity standby: $(req activity x)";; esac
wait_for '[ "$(req currentfile x)" = tune.mid ]' || fail "the requested file did not play"
# Started within 30 s of a.mid: echoed locally, not broadcast.
wait_for 'grep -q "tune.mid:" "$batch"' || fail "no announcement batch for tune.mid"
[ "$(cat "$batch")" = "$(printf '/echo -a %s12*** tune.mid:%s %s4%s%sTune %s7(Me)%s %s3-> 35 bytes (00:03) <-%s\r\n\r\n' \
    "$C" "$C" "$C" "$B" "$B" "$C" "$C" "$C" "$C")" ] || fail "tune.mid batch: $(cat -A "$batch")"
wait_for '[ "$(req PlayerState x)" = "(Not playing anything)" ]' || fail "not inactive after the Queue ran out"
[ "$(req currentfile x)" = tune.mid ] || fail "currentfile after the end"

# ---- Options
n=$(( $(log_lines) + 1 ))
poke SetOption "mIRC LocalDisplay 0"
wait_for '[ "$(log_from $n | grep -c jg_DDEevent)" = 1 ]' || fail "SetOption did not sync"
grep -q 'jg_localinfo $false' "$batch" || fail "LocalDisplay 0 not in the sync batch"
n=$(( $(log_lines) + 1 ))
poke SetOption "mIRC noupdate show midis 0"
poke SetOption "mIRC play midis 1"
wait_for '[ "$(log_from $n | grep -c jg_DDEevent)" = 1 ]' || fail "no sync after play midis"
grep -q 'jg_show_midi $false' "$batch" || fail "noupdate show midis 0 not applied"
n=$(( $(log_lines) + 1 ))
poke SetDirIncoming "$(( ${#tmp} + 10 )) $tmp/incoming/ and more"
poke UpdateOptions mIRC
grep -q "jg_dirincoming $tmp/incoming/\$" <(tr -d '\r' <"$batch") || fail "SetDirIncoming: $(grep dirinc "$batch")"

# ---- User information and sounds
n=$(( $(log_lines) + 1 ))
poke UserInfoReq $'mIRC bob tune.mid Tune.MID'
poke UserInfoReq $'mIRC bob gone.mid gone.mid'
[ "$(log_from $n)" = "$(printf 'command\t/.ctcpreply bob RU98_USERINFOREQ Tune.MID \\ Tune \\ Me \\ 3\ncommand\t/.notice bob (Jinglor) I don'"'"'t have gone.mid!')" ] ||
    fail "UserInfoReq: $(log_from $n | cat -A)"

n=$(( $(log_lines) + 1 ))
touch "$tmp/incoming/arrived.mid"
poke CTCPSound "mIRC bob wanted.mid"
poke CTCPSound "mIRC carol WANTED.MID"       # the same sound within 5 s: once
poke CTCPSound "mIRC bob arrived.mid"        # already in the Incoming Directory
poke CTCPSound "mIRC bob b.mid"              # the user has it
[ "$(log_from $n)" = "$(printf 'command\t/.msg bob !bob wanted.mid %s12(Jinglor Auto-Request)%s' "$C" "$C")" ] ||
    fail "auto-request: $(log_from $n | cat -A)"

# Remote control while inactive plays what others play.
poke SetOption "mIRC noupdate remotecontrol 1"
poke CTCPSound "mIRC bob tune.mid"
[ "$(req currentfile x)" = tune.mid ] && [ "$(req PlayerState x)" = "(Playing tune.mid)" ] ||
    fail "remote control did not play: $(req PlayerState x)"
poke CTCPSound "mIRC bob a.mid"
[ "$(req nextinqueue x)" = a.mid ] || fail "remote control while playing did not queue"

# ---- Other users' text never adds a command line: a nickname holding a line break is
# refused whole, so nothing at all goes out for it
n=$(( $(log_lines) + 1 ))
poke UserInfoReq $'mIRC bob\r/quit x.mid x.mid'
poke UserInfoReq $'mIRC bob\n#other x.mid x.mid'
poke stop x
[ -z "$(log_from $n)" ] || fail "a line break passed through: $(log_from $n | cat -A)"
n=$(( $(log_lines) + 1 ))
poke UserInfoReq 'mIRC bob x.mid x.mid'
[ "$(log_from $n)" = "$(printf 'command\t/.notice bob (Jinglor) I don'"'"'t have x.mid!')" ] ||
    fail "a clean nickname was not answered: $(log_from $n | cat -A)"
echo ok
