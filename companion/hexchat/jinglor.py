# Jinglor 98 companion for HexChat: maps HexChat's hooks and commands onto the companion core
# (../jinglor_companion), which holds every rule. Install it by linking (or copying) this file
# into ~/.config/hexchat/addons/ ; HexChat loads it at start, or now with /py load <path>.
import fnmatch
import os
import sys
import time

import hexchat

__module_name__ = "jinglor"
__module_version__ = "1.0"
__module_description__ = "Companion of the Jinglor 98 jukebox: announcements, requests, file trades"

PREF = "jinglor_"
OPTIONS = {
    "server": ("", "HexChat network the companion serves (empty: the first connected one)"),
    "service": ("mIRC", "DDE service name Jinglor sends command lines to"),
    "program": ("jinglor", "the Jinglor program that /jinglor start runs"),
    "core_path": ("", "folder holding jinglor_companion (empty: beside this script, else installed)"),
}
# HexChat's ignore flags that stop a user from being heard here (private, notice, channel,
# CTCP, DCC); an "unignore" entry lets that mask through.
_IGNORE_HEARD = 1 | 2 | 4 | 8 | 128
_UNIGNORE = 32


def option(name):
    value = hexchat.get_pluginpref(PREF + name)
    return OPTIONS[name][0] if value is None else str(value)


def _core_folders():
    # HexChat runs a script without __file__; the compiled code knows the script's path.
    here = os.path.dirname(os.path.realpath(globals().get("__file__") or _core_folders.__code__.co_filename))
    return [option("core_path"), os.path.join(here, ".."), "/usr/local/share/jinglor/companion",
            "/usr/share/jinglor/companion"]


for _folder in _core_folders():
    if _folder and os.path.isdir(os.path.join(_folder, "jinglor_companion")):
        sys.path.insert(0, os.path.abspath(_folder))
        break
from jinglor_companion.companion import Companion, IrcHost, SYNC_VARIABLES  # noqa: E402


def server_context():
    """The context of the served server's tab, or None while it is not connected."""
    wanted = option("server").lower()
    for item in hexchat.get_list("channels"):
        if item.type != 1 or not item.context.get_info("server"):
            continue
        if not wanted or (item.network or "").lower() == wanted or (item.server or "").lower() == wanted:
            return item.context
    return None


def _network_of(context):
    return (context.get_info("network") or context.get_info("server") or "").lower()


class HexchatHost(IrcHost):
    def __init__(self):
        self.awaited = set()

    def send_irc(self, line):
        context = server_context()
        if context is not None:
            context.command("QUOTE " + line)

    def dcc_send(self, nick, path):
        context = server_context()
        # HexChat reads the quoted path as one word: a name with a quote in it could name
        # another file, so it is not offered.
        if context is None or '"' in path:
            return
        # Offered under its own name: the requester's program looks for "my song.mid", not for
        # the "my_song.mid" HexChat makes of it by default; the user's setting comes back at once.
        fill = hexchat.get_prefs("dcc_send_fillspaces")
        if fill:
            hexchat.command("set -quiet dcc_send_fillspaces 0")
        try:
            context.command('DCC SEND %s "%s"' % (nick, path))
        finally:
            if fill:
                hexchat.command("set -quiet dcc_send_fillspaces %d" % fill)

    def echo(self, window, text):
        context = None
        server = server_context()
        if window and server is not None:
            context = hexchat.find_context(server=server.get_info("server"), channel=window)
        (context or hexchat.get_context()).prnt("jinglor\t" + text)

    def my_nick(self):
        context = server_context()
        return (context.get_info("nick") if context is not None else "") or ""

    def channels(self):
        server = server_context()
        if server is None:
            return []
        network = _network_of(server)
        return [item.channel for item in hexchat.get_list("channels")
                if item.type == 2 and item.users > 0 and _network_of(item.context) == network]

    def store(self, name, value):
        if value is None:
            hexchat.del_pluginpref(PREF + name)
        else:
            hexchat.set_pluginpref(PREF + name, value)

    def expect_files_from(self, nicks):
        # HexChat has no list of nicknames whose offers it takes: the offers of these are taken
        # as they come (see on_offer); all others are left to the user.
        self.awaited = {n.lower() for n in nicks}

    def incoming_dir_changed(self, path):
        pass


host = HexchatHost()
companion = Companion(host, time.monotonic, service=option("service"), program_path=option("program"))
_stored = {}
for _name in SYNC_VARIABLES:
    _value = hexchat.get_pluginpref(PREF + _name)
    if _value is not None:
        _stored[_name] = str(_value)
companion.restore(_stored)
_error = companion.start_server()
if _error:
    hexchat.prnt("jinglor: %s" % _error)


def ignored(prefix):
    """Whether HexChat's ignore list holds the sender nick!user@host: then Jinglor never hears it."""
    heard_as = prefix.lower()
    found = False
    for item in hexchat.get_list("ignore"):
        if fnmatch.fnmatchcase(heard_as, (item.mask or "").lower()):
            if item.flags & _UNIGNORE:
                return False
            found = found or bool(item.flags & _IGNORE_HEARD)
    return found


def on_server(word, word_eol, kind):
    # :nick!user@host PRIVMSG target :text
    context = hexchat.get_context()
    served = server_context()
    if served is None or len(word) < 4 or _network_of(context) != _network_of(served):
        return hexchat.EAT_NONE
    prefix = word[0][1:] if word[0].startswith(":") else word[0]
    if ignored(prefix):
        return hexchat.EAT_NONE
    text = word_eol[3][1:] if word_eol[3].startswith(":") else word_eol[3]
    companion.on_message(prefix.split("!", 1)[0], word[2], text, notice=(kind == "notice"))
    companion.tick()
    return hexchat.EAT_NONE


def on_offer(word, word_eol, userdata):
    # "DCC SEND Offer": nick, file name, size, address. Only awaited files are taken.
    if len(word) >= 2 and word[0].lower() in host.awaited and '"' not in word[1]:
        context = server_context()
        if context is not None:
            context.command('DCC GET %s "%s"' % (word[0], word[1]))
    return hexchat.EAT_NONE


def on_received(word, word_eol, userdata):
    # "DCC RECV Complete": file name, where it was saved, nick, speed.
    if len(word) >= 3:
        moved = companion.on_file_received(word[2], word[1], word[0])
        if moved:
            host.echo(None, "\x0312*** Jinglor:\x03 received %s" % moved)
    return hexchat.EAT_NONE


def on_tick(userdata):
    companion.tick()
    return True


HELP = ("Usage: /jinglor start | quit | play [<file>] | stop | queue | status | askinfo <nick> <file> "
        "| suggest <nick> <file> | service | set <option> [<value>]\n"
        "options: server, service (default mIRC), program (default jinglor), core_path")


def on_command(word, word_eol, userdata):
    args = word_eol[1] if len(word_eol) > 1 else ""
    first = args.split(" ", 1)[0].lower()
    if first == "set":
        for line in set_option(args.split(" ", 1)[1] if " " in args else ""):
            hexchat.prnt("jinglor\t" + line)
        return hexchat.EAT_ALL
    for line in companion.command(args):
        hexchat.prnt("jinglor\t" + line)
    companion.tick()
    return hexchat.EAT_ALL


def set_option(args):
    name, _, value = args.strip().partition(" ")
    name = name.lower()
    if name not in OPTIONS:
        return ["%s = %s" % (n, option(n)) for n in OPTIONS]
    value = value.strip()
    hexchat.set_pluginpref(PREF + name, value)
    if name == "program":
        companion.program_path = value or "jinglor"
    elif name == "service" and value and value != companion.service:
        error = companion.set_service(value)
        if error:
            return ["jinglor: %s" % error]
    return ["%s = %s" % (name, option(name))]


def on_unload(userdata):
    companion.shutdown()


hexchat.hook_server("PRIVMSG", on_server, "privmsg")
hexchat.hook_server("NOTICE", on_server, "notice")
hexchat.hook_print("DCC SEND Offer", on_offer)
hexchat.hook_print("DCC RECV Complete", on_received)
hexchat.hook_timer(100, on_tick)
hexchat.hook_command("jinglor", on_command, help=HELP)
hexchat.hook_unload(on_unload)
