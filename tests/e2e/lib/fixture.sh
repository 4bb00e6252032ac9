# Shared set-up of the end-to-end scripts: a temporary program folder with the real program
# linked into it, a private DDE folder, a stand-in mIRC, and helpers to write playlists and
# MIDI files. Source it with the build folder as $1.
set -euo pipefail
build=$(cd "$1" && pwd)
tmp=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$tmp"
}
trap cleanup EXIT

mkdir -m 700 "$tmp/dde" "$tmp/run"
# A script may name the program folder (to test one with a blank in its name).
prog="$tmp/${prog_name:-prog}"
mkdir "$prog" "$tmp/share" "$tmp/music" "$tmp/incoming"
export JINGLOR_DDE_DIR="$tmp/dde" XDG_RUNTIME_DIR="$tmp/run" XDG_DATA_HOME="$tmp/share"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" DBUS_SESSION_BUS_ADDRESS=disabled:
ln -s "$build/jinglor" "$prog/jinglor"
# A profile that has been set up before, so start-up goes on without the first-time setup
# wizard; a script about a first run removes it.
printf '; Jinglor test profile\r\n' >"$prog/Jinglor.ini"
dde="$build/jinglor-dde"
mirclog="$tmp/mirc.log"

fail() { echo "FAIL: $*" >&2; exit 1; }

# Polls a condition for up to ten seconds.
wait_for() {
    for _ in $(seq 100); do
        if eval "$1"; then return 0; fi
        sleep 0.1
    done
    return 1
}

# One archive string of the playlist file: a length byte (ASCII text under 255 bytes).
jgm_string() { printf "\\x$(printf %02x "${#1}")"; printf '%s' "$1"; }
# A little-endian 32-bit number.
le32() { local n=$(( $1 & 0xFFFFFFFF )); printf "\\x$(printf %02x $((n & 255)))\\x$(printf %02x $((n >> 8 & 255)))\\x$(printf %02x $((n >> 16 & 255)))\\x$(printf %02x $((n >> 24 & 255)))"; }

# write_jgm FILE TITLE then lines "name|title|desc|length", sorted as the program sorts them.
write_jgm() {
    local file=$1 title=$2
    shift 2
    {
        printf '\x46\x00\x00\x00\x5d\x00\x00\x00'
        jgm_string "$title"
        printf "\\x$(printf %02x $(($# & 255)))\\x$(printf %02x $(($# >> 8)))"
        local entry name rest etitle desc length
        for entry in "$@"; do
            IFS='|' read -r name etitle desc length <<<"$entry"
            jgm_string "$name"; jgm_string "$etitle"; jgm_string "$desc"; le32 "$length"
        done
    } >"$file"
}

# write_midi FILE QUARTERS: one note held that many quarter notes at 120 bpm (0.5 s each).
write_midi() {
    local ticks=$(( $2 * 96 ))
    {
        printf 'MThd\x00\x00\x00\x06\x00\x00\x00\x01\x00\x60'
        printf 'MTrk\x00\x00\x00\x0d'
        printf '\x00\x90\x3c\x40'
        printf "\\x$(printf %02x $(( (ticks >> 7) | 0x80 )))\\x$(printf %02x $(( ticks & 0x7F )))"
        printf '\x80\x3c\x40'
        printf '\x00\xff\x2f\x00'
    } >"$1"
}

start_mirc() {
    "$dde" serve mIRC --log "$mirclog" 2>"$tmp/serve.err" &
    pids+=($!)
    wait_for 'grep -q serving "$tmp/serve.err"' || fail "stand-in mIRC did not start"
}

start_jinglor() {
    "$prog/jinglor" mIRC >"$tmp/jinglor.out" 2>&1 &
    jinglor_pid=$!
    pids+=($jinglor_pid)
    wait_for '[ "$("$dde" request Jinglor version x 2>/dev/null)" = v7.17 ]' ||
        fail "the service Jinglor does not answer: $(cat "$tmp/jinglor.out")"
    wait_for 'grep -q "/jg_DDEstartup" "$mirclog" 2>/dev/null' || fail "no /jg_DDEstartup"
}

# The stand-in's log lines from line $1 on.
log_from() { tail -n +"$1" "$mirclog"; }
log_lines() { wc -l <"$mirclog"; }
req() { "$dde" request Jinglor "$@"; }
poke() { "$dde" poke Jinglor "$@" || fail "poke $* not acknowledged"; }
