# The HexChat plugin, loaded against a recording stand-in of HexChat's Python module: which
# hooks reach the core, what it asks HexChat to do, and that the user's settings come back.
import importlib.util
import os
import sys
import types

import pytest

from conftest import FakeProgram

PLUGIN = os.path.join(os.path.dirname(__file__), "..", "..", "companion", "hexchat", "jinglor.py")


class Item:
    def __init__(self, **fields):
        self.__dict__.update(fields)


class FakeContext:
    def __init__(self, hc, network, channel, nick="jukebox", connected=True):
        self.hc, self.network, self.channel, self.nick = hc, network, channel, nick
        self.connected = connected

    def get_info(self, name):
        return {"network": self.network, "server": "irc." + self.network if self.connected else None,
                "nick": self.nick, "channel": self.channel}.get(name)

    def command(self, text):
        self.hc.commands.append((self.network, self.channel, text))

    def prnt(self, text):
        self.hc.printed.append((self.channel, text))


class FakeHexchat(types.ModuleType):
    EAT_NONE, EAT_ALL, PRI_NORM = 0, 3, 0

    def __init__(self):
        super().__init__("hexchat")
        self.prefs = {}
        self.options = {"dcc_send_fillspaces": 1}
        self.commands = []
        self.printed = []
        self.hooks = []
        self.ignores = []
        other = FakeContext(self, "other", "other")
        test = FakeContext(self, "test", "test")
        self.contexts = {"other": other, "test": test,
                         "#music": FakeContext(self, "test", "#music"),
                         "#elsewhere": FakeContext(self, "other", "#elsewhere")}
        self.current = self.contexts["#music"]

    def get_pluginpref(self, name):
        return self.prefs.get(name)

    def set_pluginpref(self, name, value):
        self.prefs[name] = value
        return True

    def del_pluginpref(self, name):
        self.prefs.pop(name, None)

    def get_prefs(self, name):
        return self.options[name]

    def command(self, text):
        self.commands.append((None, None, text))
        if text.startswith("set -quiet "):
            _, _, name, value = text.split(" ", 3)
            self.options[name] = int(value)

    def get_list(self, name):
        if name == "channels":
            rows = [Item(type=1, context=self.contexts["other"], network="other", server="irc.other",
                         channel="other", users=0),
                    Item(type=1, context=self.contexts["test"], network="test", server="irc.test",
                         channel="test", users=0),
                    Item(type=2, context=self.contexts["#music"], network="test", server="irc.test",
                         channel="#music", users=3),
                    Item(type=2, context=self.contexts["#elsewhere"], network="other",
                         server="irc.other", channel="#elsewhere", users=2)]
            return rows
        if name == "ignore":
            return [Item(mask=m, flags=f) for m, f in self.ignores]
        return []

    def get_context(self):
        return self.current

    def find_context(self, server=None, channel=None):
        return self.contexts.get(channel)

    def prnt(self, text):
        self.printed.append((None, text))

    def hook_server(self, name, callback, userdata=None, priority=0):
        self.hooks.append(("server", name, callback, userdata))

    def hook_print(self, name, callback, userdata=None, priority=0):
        self.hooks.append(("print", name, callback, userdata))

    def hook_timer(self, timeout, callback, userdata=None):
        self.hooks.append(("timer", timeout, callback, userdata))

    def hook_command(self, name, callback, userdata=None, priority=0, help=None):
        self.hooks.append(("command", name, callback, userdata))

    def hook_unload(self, callback, userdata=None):
        self.hooks.append(("unload", None, callback, userdata))

    def hook(self, kind, name):
        return [(h[2], h[3]) for h in self.hooks if h[0] == kind and h[1] == name][0]


@pytest.fixture
def hc(monkeypatch, environ):
    fake = FakeHexchat()
    monkeypatch.setitem(sys.modules, "hexchat", fake)
    for name in ("JINGLOR_DDE_DIR", "HOME", "XDG_CONFIG_HOME"):
        monkeypatch.setenv(name, environ[name])
    fake.prefs["jinglor_jg_acceptreq"] = "$true"   # kept from an earlier run
    fake.prefs["jinglor_jg_rcmode"] = 1            # HexChat hands numbers back as numbers
    fake.prefs["jinglor_server"] = "test"
    spec = importlib.util.spec_from_file_location("jinglor_hexchat_under_test", PLUGIN)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    yield fake, module
    callback, data = fake.hook("unload", None)
    callback(data)


def deliver(fake, context, prefix, command, target, text):
    callback, data = fake.hook("server", command)
    fake.current = fake.contexts[context]
    word = [":" + prefix, command, target] + text.split(" ")
    word[3] = ":" + word[3]
    word_eol = [" ".join(word[i:]) for i in range(len(word))]
    return callback(word, word_eol, data)


def test_loading_registers_the_service_and_restores_the_options(hc, environ):
    fake, module = hc
    assert os.path.exists(os.path.join(environ["JINGLOR_DDE_DIR"], "mirc"))
    assert module.companion.variables == {"jg_acceptreq": "$true", "jg_rcmode": "1"}
    kinds = sorted((h[0], str(h[1])) for h in fake.hooks)
    assert kinds == [("command", "jinglor"), ("print", "DCC RECV Complete"), ("print", "DCC SEND Offer"),
                     ("server", "NOTICE"), ("server", "PRIVMSG"), ("timer", "100"), ("unload", "None")]


def test_lines_go_to_the_served_network_and_files_keep_their_names(hc):
    fake, module = hc
    module.host.send_irc("PRIVMSG #music :\x01SOUND a.mid\x01")
    assert fake.commands[-1] == ("test", "test", "QUOTE PRIVMSG #music :\x01SOUND a.mid\x01")
    assert module.host.channels() == ["#music"]
    del fake.commands[:]
    module.host.dcc_send("bob", "/music/my song.mid")
    assert fake.commands == [(None, None, "set -quiet dcc_send_fillspaces 0"),
                             ("test", "test", 'DCC SEND bob "/music/my song.mid"'),
                             (None, None, "set -quiet dcc_send_fillspaces 1")]
    assert fake.options["dcc_send_fillspaces"] == 1
    # A quote would end HexChat's quoted path early, and name another file.
    del fake.commands[:]
    module.host.dcc_send("bob", '/music/a" b.mid')
    assert fake.commands == []
    module.host.echo("#music", "\x0312hi\x03")
    assert fake.printed[-1] == ("#music", "jinglor\t\x0312hi\x03")


@pytest.mark.parametrize("ignores, heard", [
    ([], ["bob", "carol"]),
    ([("bob!*@*", 1 | 2 | 4 | 8)], ["carol"]),
    ([("BOB!*@*", 8)], ["carol"]),                   # CTCPs only, still not heard
    ([("*!*@evil.example", 4)], ["bob"]),
    ([("*!*@*", 4), ("bob!*@*", 32)], ["bob"]),      # everyone, except an unignored bob
    ([("bob!*@*", 16)], ["bob", "carol"]),           # invites only: heard
])
def test_users_on_the_ignore_list_are_not_heard(hc, environ, ignores, heard):
    fake, module = hc
    fake.ignores = ignores
    program = FakeProgram(environ)
    try:
        for nick, host in [("bob", "bob!u@good.example"), ("carol", "carol!u@evil.example")]:
            deliver(fake, "#music", host, "PRIVMSG", "#music", "\x01SOUND %s.mid\x01" % nick)
        # Another network's messages never reach the core.
        deliver(fake, "#elsewhere", "dave!u@x", "PRIVMSG", "#elsewhere", "\x01SOUND dave.mid\x01")
        assert program.pokes("CTCPSound") == ["mIRC %s %s.mid" % (n, n) for n in heard]
    finally:
        program.close()


def test_offers_are_taken_only_from_awaited_nicks_and_land_whole(hc, tmp_path):
    fake, module = hc
    incoming = tmp_path / "in"
    incoming.mkdir()
    module.companion.interpreter.run("/set %% $+ jg_dirincoming %s/" % incoming)
    module.companion.interpreter.run("/.msg bob !bob my song.mid \x0312(Jinglor Auto-Request)\x03")
    offer, data = fake.hook("print", "DCC SEND Offer")
    del fake.commands[:]
    offer(["carol", "my song.mid", "4", "127.0.0.1"], [], data)
    offer(["bob", 'x" -y.mid', "4", "127.0.0.1"], [], data)
    offer(["Bob", "my song.mid", "4", "127.0.0.1"], [], data)
    assert fake.commands == [("test", "test", 'DCC GET Bob "my song.mid"')]
    got = tmp_path / "my song.mid"
    got.write_bytes(b"MThd")
    done, data = fake.hook("print", "DCC RECV Complete")
    done(["my song.mid", str(got), "bob", "1000"], [], data)
    assert (incoming / "my song.mid").read_bytes() == b"MThd"
    assert module.host.awaited == set()


def test_set_keeps_options_and_moves_the_service(hc, environ):
    fake, module = hc
    callback, data = fake.hook("command", "jinglor")
    callback(["jinglor", "set", "service", "mIRC2"], ["jinglor set service mIRC2", "set service mIRC2",
                                                     "service mIRC2", "mIRC2"], data)
    assert fake.prefs["jinglor_service"] == "mIRC2"
    assert os.path.exists(os.path.join(environ["JINGLOR_DDE_DIR"], "mirc2"))
    callback(["jinglor", "set", "program", "/opt/j/jinglor"],
             ["jinglor set program /opt/j/jinglor", "set program /opt/j/jinglor"], data)
    assert module.companion.program_path == "/opt/j/jinglor"
    callback(["jinglor", "service"], ["jinglor service", "service"], data)
    assert fake.printed[-1] == (None, "jinglor\tJinglor: this companion answers as the DDE service mIRC2")
