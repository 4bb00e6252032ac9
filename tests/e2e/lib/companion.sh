# Set-up shared by the companion's end-to-end scripts, on top of fixture.sh: a real IRC server
# on free loopback ports, an IRC client running the companion, and the real program started as
# the companion's partner. Source it with the build folder as $1.
#   JINGLOR_IRC_CLIENT  weechat (default), hexchat (under Xvfb) or irssi (in tmux)
#   JINGLOR_IRCD        ngircd (default) or inspircd
# A client whose package is not installed skips the script (status 77) and says so.
source "$(dirname "${BASH_SOURCE[0]}")/fixture.sh" "$1"
src=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
lib="$src/tests/e2e/lib"
python=/usr/bin/python3
[ -x "$python" ] || python=python3
client=${JINGLOR_IRC_CLIENT:-weechat}
ircd=${JINGLOR_IRCD:-ngircd}
echo "companion end to end: client $client, server $ircd"

skip() { echo "SKIP: $*"; exit 77; }
case $client in
    weechat)
        command -v weechat-headless >/dev/null || skip "weechat-headless is not installed"
        ls /usr/lib/*/weechat/plugins/python.so >/dev/null 2>&1 || skip "weechat-python is not installed" ;;
    hexchat)
        command -v hexchat >/dev/null || skip "hexchat is not installed"
        ls /usr/lib/*/hexchat/plugins/python.so >/dev/null 2>&1 || skip "hexchat-python3 is not installed"
        for tool in Xvfb dbus-daemon; do command -v $tool >/dev/null || skip "$tool is not installed"; done ;;
    irssi)
        command -v irssi >/dev/null || skip "irssi is not installed"
        command -v tmux >/dev/null || skip "tmux is not installed" ;;
    *) fail "unknown client $client" ;;
esac
case $ircd in
    ngircd | inspircd) command -v $ircd >/dev/null || fail "$ircd is not installed (scripts/install-deps)" ;;
    *) fail "unknown server $ircd" ;;
esac

free_port() { "$python" -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
# The other users connect on $port; the companion's client on $client_port, which InspIRCd
# holds to its usual flood limits (the test users are many from one address and are not).
port=$(free_port)
client_port=$port
[ "$ircd" = inspircd ] && client_port=$(free_port)
wdir="$tmp/weechat"
nick=jukebox
# For the scenarios in Python: a program that runs one command in the client, and the glob of
# the client's logs.
client_do="$tmp/client-do"
client_logs=""
export client_do client_logs

start_ircd() {
    mkdir -p "$tmp/ircd"
    # As root ngircd becomes nobody, who must be able to write its PID file.
    chmod 777 "$tmp/ircd"
    chmod 755 "$tmp"
    case $ircd in
        ngircd) start_ngircd ;;
        inspircd) start_inspircd ;;
    esac
    wait_for '"$python" -c "import socket; socket.create_connection((\"127.0.0.1\", $client_port), 1)" 2>/dev/null' ||
        fail "$ircd did not listen: $(cat "$tmp/ircd/$ircd.log")"
}

start_ngircd() {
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
}

# InspIRCd with its usual flood limits for the companion's client and no fake lag: a client
# that sends faster than the server allows is disconnected ("Excess Flood"), not slowed.
start_inspircd() {
    local limits='timeout="60" pingfreq="120" hardsendq="1M" localmax="1000" globalmax="1000"
        resolvehostnames="no" useident="no" maxchans="20" fakelag="off"'
    cat >"$tmp/ircd/inspircd.conf" <<CONF
<server name="irc.test" description="Jinglor test network" network="Test">
<admin name="test" nick="test" email="test@irc.test">
<bind address="127.0.0.1" port="$client_port" type="clients">
<bind address="127.0.0.1" port="$port" type="clients">
<connect name="client" allow="*" port="$client_port" $limits softsendq="8192" recvq="8K" threshold="10" commandrate="1000">
<connect name="users" allow="*" port="$port" $limits softsendq="1M" recvq="64K" threshold="100000" commandrate="100000">
<pid file="$tmp/ircd/inspircd.pid">
<log method="file" type="* -USERINPUT -USEROUTPUT" level="default" target="$tmp/ircd/inspircd.log">
<options>
<dns timeout="1">
CONF
    # It refuses to run as root unless told it may (it has no user to become).
    local asroot=()
    [ "$(id -u)" -ne 0 ] || asroot=(--runasroot)
    inspircd --nofork --nopid "${asroot[@]}" --config="$tmp/ircd/inspircd.conf" >"$tmp/ircd/inspircd.out" 2>&1 &
    pids+=($!)
}

start_client() {
    case $client in
        weechat) start_weechat ;;
        hexchat) start_hexchat ;;
        irssi) start_irssi ;;
    esac
    wait_for '[ -S "$JINGLOR_DDE_DIR/mirc" ]' || fail "the companion did not register mIRC: $(client_log | tail -20)"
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
/mute /server add test 127.0.0.1/$client_port -notls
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
    pids+=($!)
    client_logs="$wdir/logs/*.weechatlog"
    cat >"$client_do" <<SH
#!/bin/bash
fifo=\$(ls "$wdir"/weechat_fifo_* 2>/dev/null | head -1)
[ -p "\$fifo" ] || { echo "no WeeChat FIFO in $wdir" >&2; exit 1; }
printf '*%s\\n' "\$1" >"\$fifo"
SH
    chmod +x "$client_do"
    wait_for 'ls "$wdir"/weechat_fifo_* >/dev/null 2>&1' || fail "no WeeChat FIFO"
}

client_log() { cat $client_logs 2>/dev/null || true; }
# Whether the client's logs hold a line matching $1 (no pipe: under pipefail an early-exiting
# grep would make a pipe fail even when it matched).
log_has() { grep -qs -- "$1" $client_logs; }

# The program, started with the companion's service name, as a user starts it.
start_program() {
    "$prog/jinglor" mIRC >"$tmp/jinglor.out" 2>&1 &
    jinglor_pid=$!
    pids+=($jinglor_pid)
    wait_for '[ "$("$dde" request Jinglor version x 2>/dev/null)" = v7.17 ]' ||
        fail "the service Jinglor does not answer: $(cat "$tmp/jinglor.out")"
    wait_for 'log_has "Jinglor 98 v7.17 is connected"' ||
        fail "the companion did not see the start-up: $(client_log | tail -20)"
}

# The program, started by the companion's /jinglor start, as a user starts it from the client.
start_program_from_client() {
    client_do "/jinglor start"
    wait_for 'log_has "Jinglor: starting .*(process [0-9]*)"' ||
        fail "the companion did not start the program: $(client_log | tail -5)"
    local started
    started=($(sed -n 's/.*Jinglor: starting .*(process \([0-9]*\)).*/\1/p' $client_logs))
    jinglor_pid=${started[0]}
    pids+=($jinglor_pid)
    wait_for '[ "$("$dde" request Jinglor version x 2>/dev/null)" = v7.17 ]' ||
        fail "the service Jinglor does not answer"
    wait_for 'log_has "Jinglor 98 v7.17 is connected"' ||
        fail "the companion did not see the start-up: $(client_log | tail -20)"
}

# Runs one command in the running client.
client_do() { "$client_do" "$1" || fail "could not run $1 in $client"; }

# The option-sync variables the client keeps: client_save writes them out, client_stored NAME
# VALUE tells whether NAME is kept as VALUE, client_settings shows what is kept.
client_save() {
    case $client in
        weechat) client_do "/save plugins" ;;
        irssi) client_do "/save" ;;
        hexchat) ;;   # HexChat writes a plugin's preferences at once
    esac
}
client_settings_file() {
    case $client in
        weechat) echo "$wdir/plugins.conf" ;;
        irssi) echo "$idir/config" ;;
        hexchat) echo "$hdir/addon_python.conf" ;;
    esac
}
client_settings() { grep -s jg_ "$(client_settings_file)" || true; }
client_stored() {
    local file
    file=$(client_settings_file)
    case $client in
        weechat) grep -qsF "var.$1 = \"$2\"" "$file" ;;
        irssi) grep -qsF "jinglor_var_$1 = \"$2\"" "$file" ;;
        hexchat) grep -qsF "jinglor_$1 = $2" "$file" ;;
    esac
}
