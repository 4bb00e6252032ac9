#!/usr/bin/env bash
# An installed copy: `cmake --install` into a temporary prefix puts every file in its place;
# the desktop entry and the metainfo pass their validators; the installed program starts
# under the offscreen platform, keeps its files in the per-user data folder (never in its
# own folder, even for root, who could write there), and finds them on the next start.
source "$(dirname "$0")/lib/fixture.sh" "$1"
for tool in desktop-file-validate appstreamcli cmake; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps)"
done
id=org.jinglor.Jinglor
prefix="$tmp/prefix with blank"
cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1 || fail "install: $(cat "$tmp/install.log")"

# ---- Every file in its place
for f in bin/jinglor bin/jinglor-dde bin/jinglor-dde-serve; do
    [ -x "$prefix/$f" ] || fail "$f is not an installed program"
done
# The installed tool's stand-in server starts from the installed folder and takes a poke.
JINGLOR_DDE_DIR="$tmp/dde-serve" "$prefix/bin/jinglor-dde" serve standin --log "$tmp/standin.log" \
    2>"$tmp/standin.err" &
standin=$!
wait_for '[ -S "$tmp/dde-serve/standin" ]' || fail "the installed stand-in server did not start: $(cat "$tmp/standin.err")"
JINGLOR_DDE_DIR="$tmp/dde-serve" "$prefix/bin/jinglor-dde" poke standin command hello ||
    fail "the installed stand-in server did not take a poke"
kill "$standin"; wait "$standin" 2>/dev/null
[ "$(cat "$tmp/standin.log")" = $'command\thello' ] || fail "stand-in log: $(cat "$tmp/standin.log")"
for f in share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
         share/icons/hicolor/scalable/apps/$id.svg share/doc/jinglor/README.md \
         share/doc/jinglor/startup.md share/doc/jinglor/help/contents.html \
         share/doc/jinglor/help/companion.html share/doc/jinglor/copyright \
         share/doc/jinglor/changelog.gz share/man/man1/jinglor.1.gz share/man/man1/jinglor-dde.1.gz; do
    [ -s "$prefix/$f" ] || fail "$f was not installed"
done
# Each PNG is as large as its folder says (the width and height of its IHDR chunk).
for size in 16 22 24 32 48 64 128 256; do
    png="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
    [ -s "$png" ] || fail "no ${size}x${size} icon"
    [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] || fail "$png is no PNG"
    dims=$(od -An -tu1 -j16 -N8 "$png" | awk '{ print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8 }')
    [ "$dims" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $dims"
done
# The installed pages are the built ones; the stand-in server's name leads to the tool's page.
cmp "$prefix/share/man/man1/jinglor.1.gz" "$build/man/jinglor.1.gz" || fail "jinglor.1.gz differs from the built page"
[ "$(readlink "$prefix/share/man/man1/jinglor-dde-serve.1.gz")" = jinglor-dde.1.gz ] || fail "no page for jinglor-dde-serve"
[ ! -e "$prefix/share/doc/jinglor/man" ] || fail "the pages' sources were installed as documents"
# The installed program answers --version from a terminal with no display.
[ "$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/jinglor" --version)" = "Jinglor 98 v7.17 (build 071)" ] ||
    fail "installed jinglor --version"
# Nothing of the tests is installed.
[ -z "$(find "$prefix" -name 'test_*' -o -name 'fake_*')" ] || fail "test programs were installed"

# ---- The validators
desktop-file-validate "$prefix/share/applications/$id.desktop" >"$tmp/dfv.log" 2>&1 ||
    fail "desktop-file-validate: $(cat "$tmp/dfv.log")"
[ ! -s "$tmp/dfv.log" ] || fail "desktop-file-validate warns: $(cat "$tmp/dfv.log")"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" >"$tmp/as.log" 2>&1 ||
    fail "appstreamcli validate: $(cat "$tmp/as.log")"
# The entry starts the installed program and names the installed icon.
grep -qx 'Exec=jinglor' "$prefix/share/applications/$id.desktop" || fail "Exec line"
grep -qx "Icon=$id" "$prefix/share/applications/$id.desktop" || fail "Icon line"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$prefix/share/metainfo/$id.metainfo.xml" ||
    fail "the metainfo names another desktop entry"
grep -q "<release version=\"7.17\"" "$prefix/share/metainfo/$id.metainfo.xml" || fail "metainfo release"

# ---- First start: an empty per-user data folder, a decoy configuration beside the program
data="$XDG_DATA_HOME/jinglor"
write_midi "$tmp/music/a.mid" 4
write_midi "$tmp/music/b.mid" 4
write_jgm "$tmp/decoy.jgm" "Decoy" "decoy.mid|Decoy||4"
printf 'PlayListFile=%s\r\n' "$tmp/decoy.jgm" >"$prefix/bin/Jinglor.ini"
before=$(cd "$prefix" && find . | sort)
mkdir "$tmp/cwd"
run_installed() {
    (cd "$tmp/cwd" && PATH="$prefix/bin:$PATH" exec jinglor) >"$tmp/jinglor.out" 2>&1 &
    jinglor_pid=$!
    pids+=($jinglor_pid)
    wait_for '[ "$("$prefix/bin/jinglor-dde" request Jinglor version x 2>/dev/null)" = v7.17 ]' ||
        fail "the installed program does not answer: $(cat "$tmp/jinglor.out")"
}
stop_installed() {
    kill "$jinglor_pid"
    wait "$jinglor_pid" 2>/dev/null || true
}
run_installed
# With no configuration there, the first-time setup wizard opens (it has tests of its own):
# the folder is made, nothing is written yet. Once set up, the profile is found there.
wait_for '[ -d "$data" ]' || fail "no per-user data folder: $(ls -la "$XDG_DATA_HOME" 2>&1)"
[ ! -e "$data/Jinglor.ini" ] || fail "the configuration was written while the setup wizard was open"
stop_installed
printf '; Jinglor\r\n' >"$data/Jinglor.ini"
run_installed
wait_for '[ -s "$data/Jinglor.ini" ] && [ -e "$data/jg_temp.cue" ]' ||
    fail "no files in the per-user data folder: $(ls -la "$XDG_DATA_HOME" "$data" 2>&1)"
grep -q $'^PlayListFile=\r$' "$data/Jinglor.ini" || fail "the decoy beside the program was read: $(grep PlayListFile "$data/Jinglor.ini")"
[ "$("$prefix/bin/jinglor-dde" request Jinglor reqInfo decoy.mid)" = "" ] || fail "the decoy playlist was loaded"
stop_installed
after=$(cd "$prefix" && find . | sort)
[ "$before" = "$after" ] || fail "the program wrote into its prefix: $(diff <(echo "$before") <(echo "$after"))"
[ -z "$(ls -A "$tmp/cwd")" ] || fail "the program wrote into the working folder: $(ls -A "$tmp/cwd")"

# ---- The user's playlist and Queue arrive in that folder (as the Options and the Queue
# would put them); the next start finds them there.
write_jgm "$data/songs.jgm" "Mine" "a.mid|Song A||2" "b.mid|Song B||2"
sed -i "s|^PlayListFile=\\r\$|PlayListFile=$data/songs.jgm\\r|; s|^ShowSplash=1|ShowSplash=0|" "$data/Jinglor.ini"
printf '\r\nDirListItem=%s/\r\n' "$tmp/music" >>"$data/Jinglor.ini"
printf 'b.mid\r\n' >"$data/jg_temp.cue"
run_installed
[ "$("$prefix/bin/jinglor-dde" request Jinglor reqInfoJGL a.mid)" = 'a.mid \ Song A \  \ 2' ] ||
    fail "the playlist in the data folder was not loaded: $("$prefix/bin/jinglor-dde" request Jinglor reqInfoJGL a.mid)"
[ "$("$prefix/bin/jinglor-dde" request Jinglor nextinqueue x)" = b.mid ] || fail "the Queue was not found again"
[ "$("$prefix/bin/jinglor-dde" request Jinglor getPath b.mid)" = "$tmp/music/b.mid" ] || fail "the Directory List was not found again"
# Its start-up save went to the same folder and kept the user's playlist.
grep -q "^PlayListFile=$data/songs.jgm" "$data/Jinglor.ini" || fail "the configuration lost its playlist"
stop_installed
after=$(cd "$prefix" && find . | sort)
[ "$before" = "$after" ] || fail "the second start wrote into its prefix"
echo "install: ok"
