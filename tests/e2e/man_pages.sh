#!/usr/bin/env bash
# The manual pages: groff and man render them without a warning, and they say what the
# programs do: every environment variable the sources read, every jinglor-dde verb (with an
# example) and exit status, the folders the program keeps its files in.
source "$(dirname "$0")/lib/fixture.sh" "$1"
src=$(cd "$(dirname "$0")/../.." && pwd)
for tool in groff man col; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps)"
done
export LC_ALL=C.UTF-8 MANWIDTH=200
for name in jinglor jinglor-dde; do
    page="$build/man/$name.1"
    [ -s "$page" ] && [ -s "$page.gz" ] || fail "$name.1 was not built"
    groff -ww -z -man -Tutf8 "$page" 2>"$tmp/groff.err" || fail "groff $name.1: $(cat "$tmp/groff.err")"
    [ ! -s "$tmp/groff.err" ] || fail "groff warns on $name.1: $(cat "$tmp/groff.err")"
    # The compressed page, as it is installed.
    man --warnings -l "$page.gz" 2>"$tmp/man.err" | col -bx >"$tmp/$name.txt"
    [ ! -s "$tmp/man.err" ] || fail "man warns on $name.1: $(cat "$tmp/man.err")"
    for section in NAME SYNOPSIS DESCRIPTION FILES ENVIRONMENT "EXIT STATUS" "SEE ALSO"; do
        grep -qx "$section" "$tmp/$name.txt" || fail "$name.1 has no $section section"
    done
done
# The text of one section of a rendered page: section $2 of $1.
section() { awk -v s="$2" '$0 == s { on = 1; next } /^[A-Z]/ { on = 0 } on' "$tmp/$1.txt"; }

# ---- jinglor(1)
options=$(section jinglor OPTIONS)
for word in SERVICE -Embedding --version --help; do
    grep -qe "^ *$word\\b" <<<"$options" || fail "jinglor.1 does not describe $word"
done
files=$(section jinglor FILES)
for f in '$XDG_DATA_HOME/jinglor/' '$XDG_RUNTIME_DIR/jinglor-dde/' /tmp/jinglor-dde-UID/ Jinglor.ini \
         jg_temp.cue jgreqign.lst; do
    grep -qF -- "$f" <<<"$files" || fail "jinglor.1's FILES does not name $f"
done
grep -qi 'program folder' <<<"$files" || fail "jinglor.1's FILES does not describe the program folder"
# Every variable the program and its tools read, found in the sources themselves.
vars=$(grep -rhoE '(q|std::)getenv\("[A-Za-z_]+"\)' "$src"/app "$src"/library "$src"/player "$src"/mirc \
           "$src"/platform "$src"/ui "$src"/tools | sed -E 's/.*\("([A-Za-z_]+)"\)/\1/' | sort -u)
[ -n "$vars" ] || fail "no getenv found in the sources"
environment=$(section jinglor ENVIRONMENT)
for v in $vars XDG_DATA_HOME; do
    grep -qE "^ *([A-Z_]+, )*$v\\b" <<<"$environment" || fail "jinglor.1's ENVIRONMENT does not describe $v"
done
status=$(section jinglor "EXIT STATUS")
for code in 0 1; do grep -qx " *$code" <<<"$status" || fail "jinglor.1 does not give exit status $code"; done
# The program's own usage says the same.
"$build/jinglor" --help >"$tmp/usage" || fail "jinglor --help failed"
grep -q '^usage: jinglor \[SERVICE\]$' "$tmp/usage" || fail "jinglor --help: $(cat "$tmp/usage")"
grep -qx ' *jinglor \[SERVICE\]' <<<"$(section jinglor SYNOPSIS)" || fail "jinglor.1's synopsis"

# ---- jinglor-dde(1): its synopsis is the tool's own usage, every verb has an example
"$build/jinglor-dde" --help >"$tmp/dde-usage" || fail "jinglor-dde --help failed"
synopsis=$(section jinglor-dde SYNOPSIS | sed 's/^ *//; /^$/d')
usage=$(sed 's/^usage: //; s/^ *//' "$tmp/dde-usage")
[ "$synopsis" = "$usage" ] || fail "jinglor-dde.1's synopsis and the tool's usage differ: $(diff <(echo "$synopsis") <(echo "$usage"))"
commands=$(section jinglor-dde COMMANDS)
for verb in request poke serve; do
    grep -qE "^ *$verb [A-Z]" <<<"$commands" || fail "jinglor-dde.1 does not describe $verb"
    grep -qE "^ {8,}jinglor-dde $verb [A-Za-z]" "$tmp/jinglor-dde.txt" || fail "jinglor-dde.1 has no example of $verb"
done
grep -qE '^ *--timeout MS' <<<"$(section jinglor-dde OPTIONS)" || fail "jinglor-dde.1 does not describe --timeout"
status=$(section jinglor-dde "EXIT STATUS")
for code in 0 1 2 64; do grep -qx " *$code" <<<"$status" || fail "jinglor-dde.1 does not give exit status $code"; done
# The usage goes to standard output when asked for, to standard error (status 64) when not.
rc=0; "$build/jinglor-dde" --bogus >"$tmp/out" 2>"$tmp/err" || rc=$?
[ "$rc" = 64 ] && [ ! -s "$tmp/out" ] && grep -q '^usage: ' "$tmp/err" || fail "jinglor-dde --bogus: status $rc"
echo "man pages: ok"
