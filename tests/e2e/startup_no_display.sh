#!/usr/bin/env bash
# A start-up whose windowing system cannot start (an X display nobody serves, or one that
# does not take connections yet) ends with status 1 and Qt's own explanation, never with an
# abort and a core dump; nothing of the program folder is touched. A start-up that can show
# its window is unaffected (the other end-to-end scripts).
source "$(dirname "$0")/lib/fixture.sh" "$1"

# A display number no X server listens on, in the file system or the abstract namespace.
free=""
for n in $(seq 300 399); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && ! grep -q "@/tmp/.X11-unix/X$n\$" /proc/net/unix 2>/dev/null; then
        free=$n
        break
    fi
done
[ -n "$free" ] || fail "no free display number"

mkdir "$tmp/cwd"
before=$(ls -l "$prog")
for display in ":$free" "unix:$tmp/no-such-socket"; do
    rc=0
    (cd "$tmp/cwd" && ulimit -c unlimited && DISPLAY="$display" QT_QPA_PLATFORM=xcb \
        exec "$prog/jinglor" >"$tmp/jinglor.out" 2>&1) || rc=$?
    [ "$rc" = 1 ] || fail "DISPLAY=$display: status $rc, wanted 1: $(cat "$tmp/jinglor.out")"
    grep -q "no Qt platform plugin could be initialized" "$tmp/jinglor.out" ||
        fail "DISPLAY=$display: no explanation: $(cat "$tmp/jinglor.out")"
    [ -z "$(ls "$tmp/cwd")" ] || fail "DISPLAY=$display left $(ls "$tmp/cwd")"
done
[ "$(ls -l "$prog")" = "$before" ] || fail "the program folder changed: $(ls -l "$prog")"
echo ok
