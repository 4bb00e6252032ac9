#!/usr/bin/env bash
# Start-up end to end: the real program, run through a link in its own program folder, owns
# the DDE service "Jinglor" and says its start-up lines to a stand-in mIRC: the option batch
# handed over with "/jg_DDEevent", then "/jg_DDEstartup".
prog_name="prog dir"
source "$(dirname "$0")/lib/fixture.sh" "$1"

"$dde" serve mIRC --log "$tmp/mirc.log" 2>"$tmp/serve.err" &
pids+=($!)
wait_for 'grep -q serving "$tmp/serve.err"' || fail "stand-in mIRC did not start"

"$prog/jinglor" mIRC >"$tmp/jinglor.out" 2>&1 &
pids+=($!)

wait_for '[ "$("$dde" request Jinglor version x 2>/dev/null)" = v7.17 ]' ||
    fail "the service Jinglor does not answer: $(cat "$tmp/jinglor.out")"
wait_for 'grep -q "/jg_DDEstartup" "$tmp/mirc.log" 2>/dev/null' || fail "no /jg_DDEstartup"

expected=$(printf 'command\t/jg_DDEevent %s/jgt_out.tmp\ncommand\t/jg_DDEstartup' "$prog")
[ "$(cat "$tmp/mirc.log")" = "$expected" ] || fail "start-up lines: $(cat -A "$tmp/mirc.log")"

# The option batch sits in the program folder of the link, with CR LF line ends.
batch="$prog/jgt_out.tmp"
[ "$(head -c 28 "$batch" | od -An -c | tr -s ' ')" = "$(printf '/set %% $+ jg_version v7.17\r\n' | od -An -c | tr -s ' ')" ] ||
    fail "first batch line: $(head -n 1 "$batch" | cat -A)"
[ "$(tail -n 2 "$batch")" = "$(printf '/jg_setDirIncomingDefault\r\n/jg_sendDDE UpdateOptions mIRC\r')" ] ||
    fail "batch end: $(tail -n 2 "$batch" | cat -A)"
[ "$(grep -c $'\r$' "$batch")" = 25 ] || fail "batch has $(grep -c $'\r$' "$batch") CR LF lines"

# The script asks again, as it does after choosing an Incoming Directory.
"$dde" poke Jinglor UpdateOptions mIRC || fail "poke UpdateOptions not acknowledged"
wait_for '[ "$(grep -c jg_DDEevent "$tmp/mirc.log")" = 2 ]' || fail "no second option batch"
"$dde" request Jinglor nosuchtopic x | grep -qx '\$null' || fail "unknown topic is not \$null"

# The service goes with the program.
kill "${pids[1]}"
wait "${pids[1]}" 2>/dev/null || true
wait_for '! "$dde" request Jinglor version x >/dev/null 2>&1' || fail "service outlived the program"
echo ok
