#!/usr/bin/env bash
# The Debian package: CPack builds jinglor_<version>_<arch>.deb from this build; lintian finds
# no error in it; apt-get installs it system-wide; the installed programs run; `dpkg -r`
# takes away every file it brought. This changes the machine while it runs, so it runs as
# root only, never beside another test that installs packages, and always removes the
# package again, whatever happened.
source "$(dirname "$0")/lib/fixture.sh" "$1"
src=$(cd "$(dirname "$0")/../.." && pwd)
[ "$(id -u)" = 0 ] || { echo "skipped: installing a package needs root"; exit 77; }
for tool in cpack dpkg-deb dpkg-shlibdeps apt-get lintian; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps)"
done
status() { dpkg-query -W -f='${db:Status-Status}' jinglor 2>/dev/null || echo not-installed; }
# A copy the user installed is theirs: the test would replace and then remove it.
[ "$(status)" = not-installed ] || fail "a jinglor package is installed on this machine already ($(status))"

installed=""
restore() {
    if [ -n "$installed" ] && [ "$(status)" != not-installed ]; then
        dpkg --purge jinglor >"$tmp/restore.log" 2>&1 || echo "could not remove the package: $(cat "$tmp/restore.log")" >&2
    fi
    cleanup
}
trap restore EXIT

# ---- The package builds, with its name, its fields and every file in it
(cd "$build" && cpack -G DEB -B "$tmp/cpack") >"$tmp/cpack.log" 2>&1 || fail "cpack: $(cat "$tmp/cpack.log")"
debs=("$tmp"/cpack/jinglor_*.deb)
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || fail "no package: $(ls "$tmp/cpack")"
deb=${debs[0]}
arch=$(dpkg --print-architecture)
[ "$(basename "$deb")" = "jinglor_7.17_$arch.deb" ] || fail "package name $(basename "$deb")"
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = jinglor ] && [ "$(field Version)" = 7.17 ] && [ "$(field Architecture)" = "$arch" ] ||
    fail "control fields: $(dpkg-deb -f "$deb")"
# Depends as dpkg-shlibdeps worked it out from what the programs link, with versions.
for lib in libqt6widgets6 libqt6dbus6 libfluidsynth3 libc6 timgm6mb-soundfont; do
    grep -q "\\b$lib\\b" <<<"$(field Depends)" || fail "Depends lacks $lib: $(field Depends)"
done
grep -q 'libqt6core6 (>= ' <<<"$(field Depends)" || fail "Depends names no library version: $(field Depends)"
for p in mpv mpg123 xmp; do grep -q "\\b$p\\b" <<<"$(field Recommends)" || fail "Recommends lacks $p"; done
grep -q '\bweechat-python\b' <<<"$(field Suggests)" || fail "Suggests lacks WeeChat: $(field Suggests)"

dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./|/|; s|/$||' >"$tmp/contents"
id=org.jinglor.Jinglor
expected=(/usr/bin/jinglor /usr/bin/jinglor-dde /usr/bin/jinglor-dde-serve
    /usr/share/applications/$id.desktop /usr/share/metainfo/$id.metainfo.xml
    /usr/share/icons/hicolor/scalable/apps/$id.svg /usr/share/icons/hicolor/48x48/apps/$id.png
    /usr/share/man/man1/jinglor.1.gz /usr/share/man/man1/jinglor-dde.1.gz
    /usr/share/doc/jinglor/copyright /usr/share/doc/jinglor/changelog.gz
    /usr/share/doc/jinglor/README.md /usr/share/doc/jinglor/dde-wire-format.md
    /usr/share/doc/jinglor/help/contents.html)
# The whole companion folder, whichever IRC clients it has adapters for.
while IFS= read -r f; do
    expected+=("/usr/share/jinglor/companion/${f#"$src/companion/"}")
done < <(find "$src/companion" -type f ! -name '*.pyc' ! -path '*/__pycache__/*')
for f in "${expected[@]}"; do
    grep -qxF "$f" "$tmp/contents" || fail "the package lacks $f"
done
! grep -q '/usr/local\|__pycache__\|/test_\|/fake_' "$tmp/contents" || fail "stray files: $(grep '/usr/local\|__pycache__\|/test_\|/fake_' "$tmp/contents")"

# ---- lintian: no error (warnings are shown in the log)
lintian --fail-on error "$deb" >"$tmp/lintian.log" 2>&1 || fail "lintian: $(cat "$tmp/lintian.log")"
grep -v 'running with root privileges' "$tmp/lintian.log" || true

# ---- apt-get installs it with its dependencies (all present here: no recommends, no network)
installed=yes
DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends -o DPkg::Lock::Timeout=120 \
    "$deb" >"$tmp/apt.log" 2>&1 || fail "apt-get install: $(tail -20 "$tmp/apt.log")"
[ "$(status)" = installed ] || fail "not installed after apt-get: $(status)"
dpkg -L jinglor >"$tmp/files"
# Whether dpkg's own path filters (a slimmed image leaves out manual pages and documents)
# let a file be unpacked: the last path-exclude or path-include that matches decides.
unpacked() {
    local keep=1 kind pattern
    while read -r kind pattern; do
        # shellcheck disable=SC2053
        [[ $1 == $pattern ]] || continue
        [ "$kind" = path-include ] && keep=1 || keep=0
    done < <(cat /etc/dpkg/dpkg.cfg /etc/dpkg/dpkg.cfg.d/* 2>/dev/null | sed -n 's/^\(path-[a-z]*clude\)[= ]*\(.*\)$/\1 \2/p')
    [ "$keep" = 1 ]
}
for f in "${expected[@]}"; do
    [ -e "$f" ] || ! unpacked "$f" || fail "$f is not on disk"
done

# The installed programs, as a user runs them from a terminal: no display needed.
mkdir "$tmp/cwd"
version=$(cd "$tmp/cwd" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM PATH=/usr/bin:/bin jinglor --version) ||
    fail "jinglor --version failed"
[ "$version" = "Jinglor 98 v7.17 (build 071)" ] || fail "jinglor --version: $version"
usage=$(cd "$tmp/cwd" && PATH=/usr/bin:/bin jinglor-dde --help) || fail "jinglor-dde --help failed"
grep -q '^usage: jinglor-dde ' <<<"$usage" || fail "jinglor-dde --help: $usage"
if unpacked /usr/share/man/man1/jinglor.1.gz; then
    [ "$(man -w jinglor 2>/dev/null)" = /usr/share/man/man1/jinglor.1.gz ] || fail "man does not find jinglor(1): $(man -w jinglor 2>&1)"
fi
[ -z "$(ls -A "$tmp/cwd")" ] || fail "the programs wrote into the working folder"

# ---- dpkg -r removes every file it installed, and the folders only it used
dpkg -r jinglor >"$tmp/remove.log" 2>&1 || fail "dpkg -r: $(cat "$tmp/remove.log")"
[ "$(status)" = not-installed ] || fail "after dpkg -r: $(status)"
installed=""
left=()
while IFS= read -r f; do
    [ -d "$f" ] && [ ! -L "$f" ] && continue
    { [ -e "$f" ] || [ -L "$f" ]; } && left+=("$f")
done <"$tmp/files"
[ ${#left[@]} = 0 ] || fail "left after dpkg -r: ${left[*]}"
for d in /usr/share/jinglor /usr/share/doc/jinglor; do [ ! -e "$d" ] || fail "$d is left"; done
echo "package: ok"
