# The WeeChat adapter, loaded against a recording stand-in of WeeChat's Python API: which
# hooks reach the core, what it asks WeeChat to do, and that the user's settings come back.
import importlib.util
import os
import sys
import types

import pytest

from conftest import FakeProgram

ADAPTER = os.path.join(os.path.dirname(__file__), "..", "..", "companion", "weechat", "jinglor.py")


class FakeWeechat(types.ModuleType):
    WEECHAT_RC_OK = 0

    def __init__(self):
        super().__init__("weechat")
        self.plugin = {}
        self.commands = []
        self.printed = []
        self.hooks = {}
        self.unhooked = []
        self.options = {"xfer.file.auto_accept_files": "off", "xfer.file.auto_accept_nicks": "",
                        "xfer.file.convert_spaces": "on"}
        self.isupport = {}
        self.parsed = {}
        self.infolists = {}
        self.nick = "jukebox"
        self.channels = [("#music", 0, 3), ("bob", 1, 0), ("#left", 0, 0)]
        self.ignores = []
        self._next = 0

    # registration, options
    def register(self, *args):
        return 1

    def config_is_set_plugin(self, name):
        return name in self.plugin

    def config_set_plugin(self, name, value):
        self.plugin[name] = value

    def config_unset_plugin(self, name):
        self.plugin.pop(name, None)

    def config_get_plugin(self, name):
        return self.plugin.get(name, "")

    def config_set_desc_plugin(self, name, text):
        pass

    def config_get(self, name):
        return name

    def config_string(self, option):
        return self.options[option]

    # buffers and commands
    def command(self, buffer, text):
        self.commands.append((buffer, text))
        if text.startswith("/mute /set xfer."):
            name, value = text[len("/mute /set "):].split(" ", 1)
            self.options[name] = value.strip('"')

    def buffer_search(self, plugin, name):
        return "buf:" + name

    def current_buffer(self):
        return "buf:current"

    def info_get(self, name, args):
        if name == "irc_nick":
            return self.nick
        if name == "irc_server_isupport_value":
            return self.isupport.get(args, "")
        if name == "irc_buffer":
            return "buf:" + args if args.endswith("#music") else ""
        return ""

    def info_get_hashtable(self, name, table):
        return self.parsed[table["message"]]

    def hook_modifier_exec(self, modifier, data, text):
        return text.replace("\x03", "<c>")

    def prnt(self, buffer, text):
        self.printed.append((buffer, text))

    def prefix(self, name):
        return "!"

    # infolists: a name maps to a list of dicts
    def infolist_get(self, name, pointer, args):
        if name == "irc_server":
            rows = [{"name": "other", "is_connected": 0}, {"name": "test", "is_connected": 1}]
        elif name == "irc_ignore":
            rows = self.ignores
        elif name == "irc_channel":
            rows = [{"name": n, "type": t, "nicks_count": c} for n, t, c in self.channels]
        else:
            rows = self.infolists[name]
        key = "list%d" % self._next
        self._next += 1
        self.infolists[key] = [None] + rows
        return key

    def infolist_next(self, key):
        rows = self.infolists[key]
        rows.pop(0)
        return 1 if rows else 0

    def infolist_string(self, key, field):
        return self.infolists[key][0][field]

    infolist_integer = infolist_string

    def infolist_free(self, key):
        self.infolists.pop(key, None)

    # hooks
    def _hook(self, kind, *args):
        name = "hook%d" % self._next
        self._next += 1
        self.hooks[name] = (kind,) + args
        return name

    def hook_fd(self, fd, *args):
        return self._hook("fd", fd, *args)

    def hook_timer(self, *args):
        return self._hook("timer", *args)

    def hook_signal(self, *args):
        return self._hook("signal", *args)

    def hook_command(self, *args):
        return self._hook("command", *args)

    def hook_config(self, *args):
        return self._hook("config", *args)

    def unhook(self, name):
        self.unhooked.append(name)
        self.hooks.pop(name, None)


@pytest.fixture
def wee(monkeypatch, environ):
    fake = FakeWeechat()
    monkeypatch.setitem(sys.modules, "weechat", fake)
    for name in ("JINGLOR_DDE_DIR", "HOME", "XDG_CONFIG_HOME"):
        monkeypatch.setenv(name, environ[name])
    spec = importlib.util.spec_from_file_location("jinglor_adapter_under_test", ADAPTER)
    module = importlib.util.module_from_spec(spec)
    fake.plugin["var.jg_acceptreq"] = "$true"   # kept from an earlier run
    spec.loader.exec_module(module)
    yield fake, module
    module.jinglor_unload()


def test_loading_registers_the_service_and_restores_the_options(wee, environ):
    fake, module = wee
    assert os.path.exists(os.path.join(environ["JINGLOR_DDE_DIR"], "mirc"))
    assert module.companion.variables == {"jg_acceptreq": "$true"}
    kinds = sorted(h[0] for h in fake.hooks.values())
    assert kinds == ["command", "config", "fd", "signal", "signal", "signal", "timer"]


def test_lines_go_to_the_served_server_and_channels_are_its_joined_ones(wee):
    fake, module = wee
    module.host.send_irc("PRIVMSG #music :\x01SOUND a.mid\x01")
    assert fake.commands[-1] == ("", "/quote -server test PRIVMSG #music :\x01SOUND a.mid\x01")
    assert module.host.channels() == ["#music"]
    module.host.echo("#music", "\x0312hi\x03")
    module.host.echo(None, "x")
    assert fake.printed[-2:] == [("buf:test,#music", "jinglor\t<c>12hi<c>"), ("buf:current", "jinglor\tx")]


@pytest.mark.parametrize("convert, commands", [
    # Offered under its own name, then the user's setting is back.
    ("on", [("", "/mute /set xfer.file.convert_spaces off"),
            ("buf:server.test", "/dcc send bob /music/my song.mid"),
            ("", "/mute /set xfer.file.convert_spaces on")]),
    ("off", [("buf:server.test", "/dcc send bob /music/my song.mid")]),
])
def test_files_are_offered_under_their_own_names(wee, convert, commands):
    fake, module = wee
    fake.options["xfer.file.convert_spaces"] = convert
    del fake.commands[:]
    module.host.dcc_send("bob", "/music/my song.mid")
    assert fake.commands == commands
    assert fake.options["xfer.file.convert_spaces"] == convert


@pytest.mark.parametrize("isupport, nick, limit", [
    ({"test,NICKLEN": "9"}, "jukebox", 423),
    ({}, "jukebox", 402),                         # not told: a common longest nickname
    ({"test,NICKLEN": "junk"}, "jukebox", 402),
    ({"test,NICKLEN": "9"}, "j" * 12, 420),       # a server that allows more than it says
])
def test_lines_fit_the_served_server(wee, isupport, nick, limit):
    fake, module = wee
    fake.isupport = isupport
    fake.nick = nick
    assert module.companion.line_limit() == limit


def test_messages_reach_the_core_only_from_the_served_server(wee, environ):
    fake, module = wee
    program = FakeProgram(environ)
    try:
        fake.parsed["raw1"] = {"nick": "bob", "channel": "#music", "text": "\x01SOUND a.mid\x01"}
        fake.parsed["raw2"] = {"nick": "bob", "channel": "#music", "text": "\x01SOUND b.mid\x01"}
        module.jinglor_message("privmsg", "other,irc_in2_PRIVMSG", "raw1")
        module.jinglor_message("privmsg", "test,irc_in2_PRIVMSG", "raw2")
        assert program.pokes("CTCPSound") == ["mIRC bob b.mid"]
    finally:
        program.close()


def test_awaited_files_are_accepted_and_the_user_settings_come_back(wee):
    fake, module = wee
    fake.options["xfer.file.auto_accept_nicks"] = "libera.friend"
    module.host.expect_files_from(["bob", "carol"])
    assert fake.options == {"xfer.file.auto_accept_files": "on",
                            "xfer.file.auto_accept_nicks": "libera.friend,test.bob,test.carol",
                            "xfer.file.convert_spaces": "off"}
    module.host.expect_files_from([])
    assert fake.options == {"xfer.file.auto_accept_files": "off",
                            "xfer.file.auto_accept_nicks": "libera.friend",
                            "xfer.file.convert_spaces": "on"}


def test_a_user_who_accepts_everything_is_left_alone(wee):
    fake, module = wee
    fake.options["xfer.file.auto_accept_files"] = "on"
    module.host.expect_files_from(["bob"])
    # Only the spaces of the awaited name are kept: what is accepted stays the user's choice.
    assert fake.options == {"xfer.file.auto_accept_files": "on", "xfer.file.auto_accept_nicks": "",
                            "xfer.file.convert_spaces": "off"}
    assert not [c for c in fake.commands if "auto_accept" in c[1]]


def test_a_received_file_moves_only_when_whole_and_awaited(wee, tmp_path):
    fake, module = wee
    incoming = tmp_path / "in"
    incoming.mkdir()
    module.companion.interpreter.run("/set %% $+ jg_dirincoming %s/" % incoming)
    module.companion.interpreter.run("/.msg bob !bob w.mid \x0312(Jinglor Auto-Request)\x03")
    got = tmp_path / "w.mid"
    got.write_bytes(b"data")
    for status in ("failed", "done"):
        fake.infolists["ended"] = [{"type_string": "file_recv", "status_string": status,
                                     "remote_nick": "bob", "local_filename": str(got), "filename": "w.mid"}]
        module.jinglor_xfer_ended("", "xfer_ended", fake.infolist_get("ended", "", ""))
        assert (incoming / "w.mid").exists() == (status == "done")


def test_a_new_service_name_moves_the_socket_and_its_watch(wee, environ):
    fake, module = wee
    old = [h for h, v in fake.hooks.items() if v[0] == "fd"]
    module.jinglor_config("", "plugins.var.python.jinglor.service", "mIRC2")
    assert module.companion.service == "mIRC2"
    assert os.path.exists(os.path.join(environ["JINGLOR_DDE_DIR"], "mirc2"))
    assert not os.path.exists(os.path.join(environ["JINGLOR_DDE_DIR"], "mirc"))
    assert fake.unhooked == old
    module.jinglor_config("", "plugins.var.python.jinglor.program", "/opt/j/jinglor")
    assert module.companion.program_path == "/opt/j/jinglor"


@pytest.mark.parametrize("ignores, heard", [
    ([], ["bob", "carol"]),
    ([{"mask": "^bob$", "server": "*", "channel": "*"}], ["carol"]),
    ([{"mask": "^BOB$", "server": "test", "channel": "#music"}], ["carol"]),
    ([{"mask": "^bob$", "server": "other", "channel": "*"}], ["bob", "carol"]),
    ([{"mask": "^bob$", "server": "*", "channel": "#elsewhere"}], ["bob", "carol"]),
    ([{"mask": "@evil\\.example$", "server": "*", "channel": "*"}], ["bob"]),
    ([{"mask": "(unclosed", "server": "*", "channel": "*"}], ["bob", "carol"]),
])
def test_users_on_the_ignore_list_are_not_heard(wee, environ, ignores, heard):
    fake, module = wee
    fake.ignores = ignores
    program = FakeProgram(environ)
    try:
        for nick, host in [("bob", "bob!u@good.example"), ("carol", "carol!u@evil.example")]:
            fake.parsed[nick] = {"nick": nick, "host": host, "channel": "#music",
                                 "text": "\x01SOUND %s.mid\x01" % nick}
            module.jinglor_message("privmsg", "test,irc_in2_PRIVMSG", nick)
        assert program.pokes("CTCPSound") == ["mIRC %s %s.mid" % (n, n) for n in heard]
    finally:
        program.close()
