# Set-up shared by the companion's end-to-end scripts, on top of fixture.sh: a real IRC server
# (ngircd) on a free loopback port, WeeChat headless running the companion, and the real
# program started as the companion's partner. Source it with the build folder as $1.
source "$(dirname "${BASH_SOURCE[0]}")/fixture.sh" "$1"
src=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
lib="$src/tests/e2e/lib"
python=/usr/bin/python3
[ -x "$python" ] || python=python3
for tool in ngircd weechat-headless; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps)"
done
[ -e /usr/lib/x86_64-linux-gnu/weechat/plugins/python.so ] || ls /usr/lib/*/weechat/plugins/python.so >/dev/null 2>&1 ||
    fail "weechat-python is not installed (scripts/install-deps)"

port=$("$python" -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
wdir="$tmp/weechat"
nick=jukebox

start_ircd() {
    mkdir -p "$tmp/ircd"
    # As root ngircd becomes nobody, who must be able to write its PID file.
    chmod 777 "$tmp/ircd"
    chmod 755 "$tmp"
    cat >"$tmp/ircd/ngircd.conf" <<CONF
[Global]
Name = irc.test
Info = Jinglor test network
Listen = 127.0.0.1
Ports = $port
PidFile = $tmp/ircd/ngircd.pid
MotdPhrase = test
[Limits]
MaxPenaltyTime = 0
# Every test user connects from 127.0.0.1.
MaxConnectionsIP = 0
PingTimeout = 120
PongTimeout = 60
[Options]
DNS = no
Ident = no
PAM = no
CONF
    ngircd -n -f "$tmp/ircd/ngircd.conf" >"$tmp/ircd/ngircd.log" 2>&1 &
    pids+=($!)
    wait_for '"$python" -c "import socket; socket.create_connection((\"127.0.0.1\", $port), 1)" 2>/dev/null' ||
        fail "ngircd did not listen: $(cat "$tmp/ircd/ngircd.log")"
}

# WeeChat with the companion loaded at start, connected to the test server as $nick in #music.
# The companion's own flood queue paces its lines, so WeeChat's queue is switched off here to
# let the server see that queue's shape.
start_weechat() {
    mkdir -p "$wdir/python/autoload" "$tmp/downloads"
    ln -s "$src/companion/weechat/jinglor.py" "$wdir/python/autoload/jinglor.py"
    cat >"$tmp/weechat.cmd" <<CMD
/mute /set logger.file.flush_delay 0
/mute /set weechat.look.buffer_time_format ""
/mute /set xfer.network.own_ip 127.0.0.1
/mute /set xfer.file.download_path $tmp/downloads
/mute /set plugins.var.python.jinglor.program $prog/jinglor
/mute /server add test 127.0.0.1/$port -notls
/mute /set irc.server.test.nicks $nick
/mute /set irc.server.test.autojoin #music
/mute /set irc.server.test.anti_flood_prio_high 0
/mute /set irc.server.test.anti_flood_prio_low 0
/connect test
CMD
    # A home of its own: the default Incoming Directory is made under its download folder.
    mkdir -p "$tmp/home"
    HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home/.config" \
        weechat-headless --dir "$wdir" -r "$(paste -sd ';' "$tmp/weechat.cmd")" >"$tmp/weechat.out" 2>&1 &
    weechat_pid=$!
    pids+=($weechat_pid)
    wait_for '[ -S "$JINGLOR_DDE_DIR/mirc" ]' || fail "the companion did not register mIRC: $(weechat_log)"
}

weechat_log() { cat "$wdir"/logs/*.weechatlog 2>/dev/null || true; }
# Whether WeeChat's logs hold a line matching $1 (no pipe: under pipefail an early-exiting
# grep would make a pipe fail even when it matched).
log_has() { grep -qs -- "$1" "$wdir"/logs/*.weechatlog; }

# The program, started with the companion's service name, as a user starts it.
start_program() {
    "$prog/jinglor" mIRC >"$tmp/jinglor.out" 2>&1 &
    jinglor_pid=$!
    pids+=($jinglor_pid)
    wait_for '[ "$("$dde" request Jinglor version x 2>/dev/null)" = v7.17 ]' ||
        fail "the service Jinglor does not answer: $(cat "$tmp/jinglor.out")"
    wait_for 'log_has "Jinglor 98 v7.17 is connected"' ||
        fail "the companion did not see the start-up: $(weechat_log | tail -20)"
}

# The program, started by the companion's /jinglor start, as a user starts it from WeeChat.
start_program_from_weechat() {
    wait_for 'ls "$wdir"/weechat_fifo_* >/dev/null 2>&1' || fail "no WeeChat FIFO"
    weechat_do "/jinglor start"
    wait_for 'log_has "Jinglor: starting .*(process [0-9]*)"' ||
        fail "the companion did not start the program: $(weechat_log | tail -5)"
    local started
    started=($(sed -n 's/.*Jinglor: starting .*(process \([0-9]*\)).*/\1/p' "$wdir"/logs/*.weechatlog))
    jinglor_pid=${started[0]}
    pids+=($jinglor_pid)
    wait_for '[ "$("$dde" request Jinglor version x 2>/dev/null)" = v7.17 ]' ||
        fail "the service Jinglor does not answer"
    wait_for 'log_has "Jinglor 98 v7.17 is connected"' ||
        fail "the companion did not see the start-up: $(weechat_log | tail -20)"
}

# Runs a WeeChat command in the running WeeChat through its FIFO.
weechat_do() {
    local fifo
    fifo=$(ls "$wdir"/weechat_fifo_* 2>/dev/null | head -1)
    [ -p "$fifo" ] || fail "no WeeChat FIFO in $wdir"
    printf '*%s\n' "$1" >"$fifo"
}
