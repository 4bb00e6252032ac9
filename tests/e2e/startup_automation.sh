#!/usr/bin/env bash
# Automation end to end on a private session bus: a normal start owns "Jinglor.Application"
# and writes the activation file; once the program is gone, a client asking the bus for the
# factory starts the program again with the automation switch.
set -euo pipefail
build=$(cd "$1" && pwd)

if [ "${JINGLOR_IN_BUS:-}" != 1 ]; then
    tmp=$(mktemp -d)
    trap 'rm -rf "$tmp"' EXIT
    mkdir -m 700 "$tmp/dde" "$tmp/run"
    mkdir "$tmp/prog" "$tmp/share"
    # The bus daemon hands this environment to the programs it starts.
    export JINGLOR_DDE_DIR="$tmp/dde" XDG_RUNTIME_DIR="$tmp/run" XDG_DATA_HOME="$tmp/share"
    export QT_QPA_PLATFORM=offscreen JINGLOR_IN_BUS=1 JINGLOR_TMP="$tmp"
    unset DBUS_SESSION_BUS_ADDRESS
    dbus-run-session -- bash "$0" "$build"
    exit $?
fi

tmp="$JINGLOR_TMP"
prog="$tmp/prog"
ln -s "$build/jinglor" "$prog/jinglor"
dde="$build/jinglor-dde"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    # The program the bus started is ours too.
    activated=$(cat "$tmp/activated.pid" 2>/dev/null || true)
    if [ -n "$activated" ]; then kill "$activated" 2>/dev/null || true; fi
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
wait_for() {
    for _ in $(seq 100); do
        if eval "$1"; then return 0; fi
        sleep 0.1
    done
    return 1
}
owned() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:Jinglor.Application 2>/dev/null | grep -q 'boolean true'
}

"$prog/jinglor" >"$tmp/jinglor.out" 2>&1 &
pids+=($!)
wait_for '[ "$("$dde" request Jinglor version x 2>/dev/null)" = v7.17 ]' || fail "no DDE service"
wait_for owned || fail "Jinglor.Application is not owned"

service="$tmp/share/dbus-1/services/Jinglor.Application.service"
[ -f "$service" ] || fail "no activation file"
expected=$(printf '[D-BUS Service]\nName=Jinglor.Application\nExec="%s/jinglor" -Embedding' "$prog")
[ "$(cat "$service")" = "$expected" ] || fail "activation file: $(cat "$service")"

kill "${pids[0]}"
wait "${pids[0]}" 2>/dev/null || true
pids=()
wait_for '! owned' || fail "the name outlived the program"
# The bus reads its service folders again, so it knows the file written above.
dbus-send --session --dest=org.freedesktop.DBus --type=method_call /org/freedesktop/DBus \
    org.freedesktop.DBus.ReloadConfig

# Asking for an object starts the program through the activation file.
reply=$(gdbus call --session --timeout 20 --dest Jinglor.Application \
    --object-path /Jinglor/Application --method Jinglor.ClassFactory.CreateInstance) ||
    fail "activation failed"
echo "$reply" | grep -q "/Jinglor/Application/Object1" || fail "reply: $reply"
pid=$(dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.GetConnectionUnixProcessID string:Jinglor.Application | awk '/uint32/ {print $2}')
echo "$pid" >"$tmp/activated.pid"
[ "$(readlink "/proc/$pid/exe")" = "$(readlink -f "$build/jinglor")" ] || fail "the activated program is not jinglor"
tr '\0' ' ' <"/proc/$pid/cmdline" | grep -q -- '-Embedding' || fail "not started with the automation switch"
# Started by the automation system, it serves DDE as well.
wait_for '[ "$("$dde" request Jinglor version x 2>/dev/null)" = v7.17 ]' || fail "no DDE service after activation"
echo ok
