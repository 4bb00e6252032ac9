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
# A failure shows what the client saw last.
fail() {
    echo "FAIL: $*" >&2
    local f
    for f in ${client_logs:-}; do
        [ -f "$f" ] || continue
        echo "--- the last lines $client logged in ${f#$tmp/}:" >&2
        tail -n 12 "$f" >&2
    done
    exit 1
}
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
    # A client loads its scripts after its own start-up, which a loaded 2-core machine can
    # stretch past wait_for's 10 s: give it 30.
    local tries
    for tries in 1 2 3; do
        wait_for '[ -S "$JINGLOR_DDE_DIR/mirc" ]' && break
        [ "$tries" -lt 3 ] || fail "the companion did not register mIRC: $(client_log | tail -20)"
    done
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

# An X server of our own in the range :160-:169, starting from the one CTest gave this test.
# Other runs of these tests may hold some of them: an Xvfb started on a display that is taken
# ends, so a display is ours once our Xvfb has written its lock and still runs.
start_xvfb() {
    local first=${JINGLOR_TEST_DISPLAY:-:160} n i xvfb
    first=${first#:}
    for _ in $(seq 30); do
        for i in $(seq 0 9); do
            n=$(( 160 + (first - 160 + i) % 10 ))
            Xvfb ":$n" -nolisten tcp -screen 0 1024x768x24 >"$tmp/xvfb-hexchat.log" 2>&1 &
            xvfb=$!
            for _ in $(seq 50); do
                kill -0 $xvfb 2>/dev/null || break
                # Ours once its lock names our Xvfb and it answers.
                [ "$(tr -d ' ' <"/tmp/.X$n-lock" 2>/dev/null)" = "$xvfb" ] &&
                    DISPLAY=":$n" xdotool getdisplaygeometry >/dev/null 2>&1 && break
                sleep 0.1
            done
            # An Xvfb that lost the display to another one (whose lock this /tmp may not even
            # see) ends at once, after its lock was written: give it that moment.
            sleep 0.3
            if kill -0 $xvfb 2>/dev/null && [ "$(tr -d ' ' <"/tmp/.X$n-lock" 2>/dev/null)" = "$xvfb" ]; then
                pids+=($xvfb)
                export DISPLAY=":$n"
                return 0
            fi
        done
        sleep 2
    done
    fail "no free X display in :160-:169"
}

# HexChat on an X server of its own (the display CTest gave this test, else a free one), with a
# session bus of its own for its --command remote, a config folder of its own, and logs.
hdir="$tmp/hexchat"
start_hexchat() {
    mkdir -p "$hdir/addons" "$tmp/downloads" "$tmp/home"
    ln -s "$src/companion/hexchat/jinglor.py" "$hdir/addons/jinglor.py"
    cat >"$hdir/hexchat.conf" <<CONF
version = 2.16.1
irc_nick1 = $nick
irc_nick2 = ${nick}_
irc_nick3 = ${nick}__
irc_user_name = $nick
irc_real_name = $nick
gui_slist_skip = 1
gui_join_dialog = 0
gui_quit_dialog = 0
gui_tab_newtofront = 0
irc_logging = 1
irc_logmask = %n/%c.log
irc_timestamp = 0
stamp_log = 0
stamp_text = 0
text_replay = 0
dcc_dir = $tmp/downloads
dcc_completed_dir = $tmp/downloads
dcc_auto_recv = 0
dcc_ip = 127.0.0.1
dcc_ip_from_server = 0
dcc_auto_chat = 0
net_throttle = 0
flood_ctcp_num = 100000
flood_msg_num = 100000
away_auto_unmark = 0
CONF
    cat >"$hdir/servlist.conf" <<CONF
v=2.16.1

N=test
J=#music
F=10
D=0
S=127.0.0.1/$client_port

CONF
    printf 'jinglor_program = %s\n' "$prog/jinglor" >"$hdir/addon_python.conf"
    if [ -z "${DISPLAY:-}" ] || [ "${QT_QPA_PLATFORM:-}" != xcb ]; then
        start_xvfb
    fi
    dbus-daemon --session --nofork --address="unix:path=$tmp/bus" >"$tmp/bus.log" 2>&1 &
    pids+=($!)
    wait_for '[ -S "$tmp/bus" ]' || fail "no session bus for HexChat"
    HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home/.config" DBUS_SESSION_BUS_ADDRESS="unix:path=$tmp/bus" \
        hexchat --cfgdir "$hdir" >"$tmp/hexchat.out" 2>&1 &
    pids+=($!)
    if [ "$(id -u)" -eq 0 ]; then
        # As root HexChat first shows a warning that waits for its OK, and loads its plugins
        # only then; a key pressed before the box takes input is lost, so press until it goes.
        # The box and the main window map in either order, so each visible window gets the key
        # (an empty line in the main window's input says nothing).
        local box
        for _ in $(seq 60); do
            [ -S "$JINGLOR_DDE_DIR/mirc" ] && break
            for box in $(xdotool search --onlyvisible --class hexchat 2>/dev/null || true); do
                xdotool windowfocus --sync "$box" key Return 2>/dev/null || true
            done
            sleep 0.5
        done
    fi
    client_logs="$hdir/logs/*/*.log"
    cat >"$client_do" <<SH
#!/bin/bash
exec env HOME="$tmp/home" DISPLAY="$DISPLAY" DBUS_SESSION_BUS_ADDRESS="unix:path=$tmp/bus" \\
    hexchat --cfgdir "$hdir" --existing --command "\${1#/}"
SH
    chmod +x "$client_do"
}

# irssi in a tmux session of its own (it needs a terminal), with a home of its own; commands are
# typed into it, and one log takes every window's lines.
idir="$tmp/irssi"
start_irssi() {
    mkdir -p "$idir/scripts/autorun" "$tmp/downloads" "$tmp/home"
    ln -s "$src/companion/irssi/jinglor.pl" "$idir/scripts/autorun/jinglor.pl"
    cat >"$idir/config" <<CONF
servers = ( { address = "127.0.0.1"; chatnet = "test"; port = "$client_port"; use_tls = "no";
              tls_verify = "no"; autoconnect = "yes"; } );
chatnets = { test = { type = "IRC"; autosendcmd = "/join #music"; }; };
channels = ( { name = "#music"; chatnet = "test"; autojoin = "yes"; } );
settings = {
  core = { real_name = "$nick"; user_name = "$nick"; nick = "$nick"; };
  "irc/dcc" = { dcc_download_path = "$tmp/downloads"; dcc_own_ip = "127.0.0.1"; dcc_autoget = "no"; };
  "irc/flood" = { flood_max_msgs = "0"; };
  "fe-common/core" = { timestamps = "no"; };
  "perl/core/scripts" = { jinglor_program = "$prog/jinglor"; };
};
logs = { "$tmp/irssi.log" = { auto_open = "yes"; level = "ALL"; }; };
CONF
    HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home/.config" TERM=screen \
        tmux -S "$tmp/tmux" new-session -d -s irssi -x 200 -y 50 "exec irssi --home='$idir' 2>'$tmp/irssi.err'"
    # The tmux server is no child of ours: irssi and the core it runs end with its session, and
    # are waited for before their folder goes.
    irssi_pid=$(tmux -S "$tmp/tmux" display-message -p -t irssi '#{pane_pid}')
    trap 'stop_irssi; cleanup' EXIT
    client_logs="$tmp/irssi.log"
    cat >"$client_do" <<SH
#!/bin/bash
tmux -S "$tmp/tmux" send-keys -t irssi -l "\$1" && tmux -S "$tmp/tmux" send-keys -t irssi Enter
SH
    chmod +x "$client_do"
    # Keys typed before irssi reads its terminal are lost: it is ready once it has joined.
    wait_for 'log_has "has joined #music"' || fail "irssi did not join #music"
}

stop_irssi() {
    local core
    core=$(cat "/proc/$irssi_pid/task/$irssi_pid/children" 2>/dev/null || true)
    tmux -S "$tmp/tmux" kill-server 2>/dev/null || true
    for _ in $(seq 50); do
        kill -0 "$irssi_pid" 2>/dev/null || { [ -n "$core" ] && kill -0 $core 2>/dev/null; } || break
        sleep 0.1
    done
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
