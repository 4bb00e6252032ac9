# Jinglor 98 companion for WeeChat: maps WeeChat's hooks and commands onto the companion core
# (../jinglor_companion), which holds every rule. Load it with
#   /script load /path/to/jinglor.py   (or link it into ~/.local/share/weechat/python/autoload/)
import os
import re
import sys
import time

import weechat

SCRIPT = "jinglor"
weechat.register(SCRIPT, "Jinglor 98", "1.0", "GPL3",
                 "Companion of the Jinglor 98 jukebox: announcements, requests, file trades",
                 "jinglor_unload", "")

OPTIONS = {
    "server": ("", "WeeChat server the companion serves (empty: the first connected one)"),
    "service": ("mIRC", "DDE service name Jinglor sends command lines to"),
    "program": ("jinglor", "the Jinglor program that /jinglor start runs"),
    "core_path": ("", "folder holding jinglor_companion (empty: beside this script's folder)"),
}
for name, (default, text) in OPTIONS.items():
    if not weechat.config_is_set_plugin(name):
        weechat.config_set_plugin(name, default)
    weechat.config_set_desc_plugin(name, text)

_core = weechat.config_get_plugin("core_path") or os.path.join(
    os.path.dirname(os.path.realpath(__file__)), "..")
sys.path.insert(0, os.path.abspath(_core))
from jinglor_companion.companion import Companion, IrcHost, SYNC_VARIABLES  # noqa: E402


def server_name():
    name = weechat.config_get_plugin("server")
    if name:
        return name
    infolist = weechat.infolist_get("irc_server", "", "")
    found = ""
    while weechat.infolist_next(infolist):
        if weechat.infolist_integer(infolist, "is_connected"):
            found = weechat.infolist_string(infolist, "name")
            break
    weechat.infolist_free(infolist)
    return found


def _get(name):
    return weechat.config_string(weechat.config_get(name))


class _option:
    """Sets a WeeChat option for the length of a `with` block, then puts the user's back."""

    def __init__(self, name, value):
        self.name, self.value, self.saved = name, value, None

    def __enter__(self):
        self.saved = _get(self.name)
        if self.saved != self.value:
            weechat.command("", "/mute /set %s %s" % (self.name, self.value))

    def __exit__(self, *exc):
        if self.saved != self.value:
            weechat.command("", "/mute /set %s %s" % (self.name, self.saved))


class WeechatHost(IrcHost):
    def __init__(self):
        self.expected = []
        self.saved_xfer = None

    def _server_buffer(self):
        return weechat.buffer_search("irc", "server." + server_name())

    def send_irc(self, line):
        server = server_name()
        if server:
            weechat.command("", "/quote -server %s %s" % (server, line))

    def dcc_send(self, nick, path):
        buffer = self._server_buffer()
        if buffer:
            # Offered under its own name: the requester's program looks for "my song.mid" in
            # its Incoming Directory, not for the "my_song.mid" WeeChat would make of it.
            # The offer is made while the command runs, so the user's setting comes back at once.
            with _option("xfer.file.convert_spaces", "off"):
                weechat.command(buffer, "/dcc send %s %s" % (nick, path))

    def echo(self, window, text):
        buffer = weechat.current_buffer()
        if window:
            found = weechat.info_get("irc_buffer", "%s,%s" % (server_name(), window))
            buffer = found or buffer
        text = weechat.hook_modifier_exec("irc_color_decode", "1", text)
        weechat.prnt(buffer, "jinglor\t" + text)

    def my_nick(self):
        server = server_name()
        return weechat.info_get("irc_nick", server) if server else ""

    def channels(self):
        server = server_name()
        if not server:
            return []
        names = []
        infolist = weechat.infolist_get("irc_channel", "", server)
        while weechat.infolist_next(infolist):
            if weechat.infolist_integer(infolist, "type") == 0 and \
                    weechat.infolist_integer(infolist, "nicks_count") > 0:
                names.append(weechat.infolist_string(infolist, "name"))
        weechat.infolist_free(infolist)
        return names

    def nick_length(self):
        server = server_name()
        value = weechat.info_get("irc_server_isupport_value", "%s,NICKLEN" % server) if server else ""
        try:
            return int(value)
        except (TypeError, ValueError):
            return None

    def store(self, name, value):
        if value is None:
            weechat.config_unset_plugin("var." + name)
        else:
            weechat.config_set_plugin("var." + name, value)

    def expect_files_from(self, nicks):
        # WeeChat accepts DCC offers only from the nicknames we asked for a file; the user's
        # own accept settings are put back once nothing is awaited.
        # An awaited file keeps its name too ("my song.mid" is what the program asked for),
        # so spaces are kept while anything is awaited.
        if self.saved_xfer is None:
            self.saved_xfer = (_get("xfer.file.auto_accept_files"), _get("xfer.file.auto_accept_nicks"),
                               _get("xfer.file.convert_spaces"))
        accept, own, spaces = self.saved_xfer
        if nicks:
            weechat.command("", "/mute /set xfer.file.convert_spaces off")
        else:
            weechat.command("", "/mute /set xfer.file.convert_spaces %s" % spaces)
        if accept == "on" and not own:
            return  # the user accepts every offer already
        if nicks:
            server = server_name()
            listed = [n for n in own.split(",") if n] + ["%s.%s" % (server, n) for n in nicks]
            weechat.command("", "/mute /set xfer.file.auto_accept_nicks \"%s\"" % ",".join(listed))
            weechat.command("", "/mute /set xfer.file.auto_accept_files on")
        else:
            weechat.command("", "/mute /set xfer.file.auto_accept_nicks \"%s\"" % own)
            weechat.command("", "/mute /set xfer.file.auto_accept_files %s" % accept)

    def incoming_dir_changed(self, path):
        pass


host = WeechatHost()
companion = Companion(host, time.monotonic, service=weechat.config_get_plugin("service") or "mIRC",
                      program_path=weechat.config_get_plugin("program") or "jinglor")
stored = {}
for name in SYNC_VARIABLES:
    if weechat.config_is_set_plugin("var." + name):
        stored[name] = weechat.config_get_plugin("var." + name)
companion.restore(stored)
_fd_hook = ""


def serve(start):
    """(Re)registers the DDE service and watches its socket; a closed socket is never watched."""
    global _fd_hook
    if _fd_hook:
        weechat.unhook(_fd_hook)
        _fd_hook = ""
    error = start()
    if error:
        weechat.prnt("", "%sjinglor: %s" % (weechat.prefix("error"), error))
    if companion.server is not None:
        _fd_hook = weechat.hook_fd(companion.server.fileno(), 1, 0, 0, "jinglor_fd", "")
    return error


serve(companion.start_server)


def jinglor_fd(data, fd):
    companion.tick()
    return weechat.WEECHAT_RC_OK


def jinglor_timer(data, remaining):
    companion.tick()
    return weechat.WEECHAT_RC_OK


def ignored(server, channel, nick, host):
    """Whether the user's /ignore list holds this sender: an ignored user cannot use Jinglor."""
    found = False
    infolist = weechat.infolist_get("irc_ignore", "", "")
    while not found and weechat.infolist_next(infolist):
        where = weechat.infolist_string(infolist, "server")
        chan = weechat.infolist_string(infolist, "channel")
        if where != "*" and where.lower() != server.lower():
            continue
        if chan != "*" and chan.lower() not in (channel.lower(), nick.lower()):
            continue
        try:
            mask = re.compile(weechat.infolist_string(infolist, "mask"), re.IGNORECASE)
        except re.error:
            continue
        found = bool(mask.search(nick) or mask.search(host))
    weechat.infolist_free(infolist)
    return found


def jinglor_message(data, signal, signal_data):
    server = signal.split(",", 1)[0]
    if server != server_name():
        return weechat.WEECHAT_RC_OK
    parsed = weechat.info_get_hashtable("irc_message_parse", {"message": signal_data, "server": server})
    if ignored(server, parsed.get("channel", ""), parsed.get("nick", ""), parsed.get("host", "")):
        return weechat.WEECHAT_RC_OK
    companion.on_message(parsed.get("nick", ""), parsed.get("channel", ""), parsed.get("text", ""),
                         notice=(data == "notice"))
    companion.tick()
    return weechat.WEECHAT_RC_OK


def jinglor_xfer_ended(data, signal, signal_data):
    infolist = signal_data
    if weechat.infolist_next(infolist):
        if weechat.infolist_string(infolist, "type_string") == "file_recv" and \
                weechat.infolist_string(infolist, "status_string") == "done":
            moved = companion.on_file_received(weechat.infolist_string(infolist, "remote_nick"),
                                               weechat.infolist_string(infolist, "local_filename"),
                                               weechat.infolist_string(infolist, "filename"))
            if moved:
                host.echo(None, "\x0312*** Jinglor:\x03 received %s" % moved)
    return weechat.WEECHAT_RC_OK


def jinglor_command(data, buffer, args):
    for line in companion.command(args):
        weechat.prnt(buffer, "jinglor\t" + line)
    companion.tick()
    return weechat.WEECHAT_RC_OK


def jinglor_config(data, option, value):
    # Options may be set after the script loaded (in WeeChat's start-up commands, by hand).
    name = option.rsplit(".", 1)[-1]
    if name == "program":
        companion.program_path = value or "jinglor"
    elif name == "service" and value and value != companion.service:
        serve(lambda: companion.set_service(value))
    return weechat.WEECHAT_RC_OK


def jinglor_unload():
    companion.shutdown()
    if host.saved_xfer is not None:
        host.expect_files_from([])
    return weechat.WEECHAT_RC_OK


weechat.hook_timer(100, 0, 0, "jinglor_timer", "")
weechat.hook_config("plugins.var.python.%s.*" % SCRIPT, "jinglor_config", "")
weechat.hook_signal("*,irc_in2_privmsg", "jinglor_message", "privmsg")
weechat.hook_signal("*,irc_in2_notice", "jinglor_message", "notice")
weechat.hook_signal("xfer_ended", "jinglor_xfer_ended", "")
weechat.hook_command(
    SCRIPT, "Drive the Jinglor 98 jukebox",
    "start || quit || play [<file>] || stop || queue || status || askinfo <nick> <file> "
    "|| suggest <nick> <file> || service",
    "   start: run Jinglor (the option plugins.var.python.jinglor.program)\n"
    "    quit: end the Jinglor that /jinglor start ran\n"
    "    play: play a file now, or the next of the Queue\n"
    "    stop: stop playing\n"
    "   queue: what plays and what is queued\n"
    "  status: what Jinglor is doing\n"
    " askinfo: ask another user for their information about a file\n"
    " suggest: send another user your information about a file\n"
    " service: show the DDE service name this companion answers as\n\n"
    "The service name is the option plugins.var.python.jinglor.service (default mIRC).",
    "start|quit|play|stop|queue|status|askinfo|suggest|service %(nicks)", "jinglor_command", "")
