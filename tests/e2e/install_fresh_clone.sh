#!/usr/bin/env bash
# Install after the README's first command: a fresh clone built by scripts/run alone (which
# builds only the programs it runs) installs completely, the same files as a full build, and
# the program it built runs. This compiles the programs once, so it is given two processors.
source "$(dirname "$0")/lib/fixture.sh" "$1"
src=$(cd "$(dirname "$0")/../.." && pwd)
command -v git >/dev/null || fail "git is not installed"
git -C "$src" rev-parse --git-dir >/dev/null 2>&1 || { echo "skipped: the sources are not a git checkout"; exit 77; }
git clone -q "$src" "$tmp/clone" 2>"$tmp/clone.err" || fail "git clone: $(cat "$tmp/clone.err")"
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-2}
# scripts/run ends by starting the program with its arguments: --version makes that a check.
(cd "$tmp/clone" && env -u DISPLAY -u WAYLAND_DISPLAY scripts/run --version) >"$tmp/run.out" 2>&1 ||
    fail "scripts/run: $(tail -20 "$tmp/run.out")"
# The build's own lines come first.
version=$(tail -n 1 "$tmp/run.out")
[ "$version" = "Jinglor 98 v7.17 (build 071)" ] || fail "scripts/run --version: $version"
cmake --install "$tmp/clone/build" --prefix "$tmp/after-run" >"$tmp/install.log" 2>&1 ||
    fail "install after scripts/run: $(tail -5 "$tmp/install.log")"
# The same files as an installation from the full build of these sources.
cmake --install "$build" --prefix "$tmp/after-all" >"$tmp/install-all.log" 2>&1 ||
    fail "install after a full build: $(tail -5 "$tmp/install-all.log")"
listing() { (cd "$1" && find . | sort); }
[ "$(listing "$tmp/after-run")" = "$(listing "$tmp/after-all")" ] ||
    fail "the installations differ: $(diff <(listing "$tmp/after-run") <(listing "$tmp/after-all"))"
for f in share/icons/hicolor/16x16/apps/org.jinglor.Jinglor.png share/man/man1/jinglor.1.gz; do
    [ -s "$tmp/after-run/$f" ] || fail "$f is empty after scripts/run"
done
[ "$("$tmp/after-run/bin/jinglor" --version)" = "$version" ] || fail "the installed program"
echo "install after scripts/run: ok"
