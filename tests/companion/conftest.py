# Shared fixtures of the companion's tests: the core package on the path, a private DDE
# folder per test, a fake IRC client, a clock moved by hand and a fake program served from a
# thread (the companion's client blocks, as it does inside the IRC client).
import os
import sys
import threading

import pytest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "companion"))

from jinglor_companion import ddewire  # noqa: E402
from jinglor_companion.companion import Companion, IrcHost  # noqa: E402


class Clock:
    def __init__(self):
        self.now = 1000.0

    def __call__(self):
        return self.now

    def advance(self, seconds):
        self.now += seconds


class FakeHost(IrcHost):
    def __init__(self, nick="me", channels=("#music",)):
        self.nick = nick
        self.chans = list(channels)
        self.sent = []
        self.dcc = []
        self.echoes = []
        self.stored = {}
        self.expected = []
        self.incoming = None

    def send_irc(self, line):
        self.sent.append(line)

    def dcc_send(self, nick, path):
        self.dcc.append((nick, path))

    def echo(self, window, text):
        self.echoes.append((window, text))

    def my_nick(self):
        return self.nick

    def channels(self):
        return self.chans

    def store(self, name, value):
        self.stored[name] = value

    def expect_files_from(self, nicks):
        self.expected = list(nicks)

    def incoming_dir_changed(self, path):
        self.incoming = path


class FakeProgram:
    """Stands in for the program's DDE service: records every transaction, answers requests
    from a table, and runs a hook per poke (so a test can make it send command lines back)."""

    def __init__(self, environ, replies=None):
        self.log = []
        self.replies = dict(replies or {})
        self.on_poke = None
        self.server = ddewire.DdeServer("Jinglor", self._handle, environ)
        self._stop = threading.Event()
        self._thread = threading.Thread(target=self._run, daemon=True)
        self._thread.start()

    def _handle(self, topic, kind, item, data):
        topic = topic.decode("utf-8", "surrogateescape")
        if kind == ddewire.REQUEST:
            item = item.decode("utf-8", "surrogateescape")
            self.log.append(("request", topic, item))
            reply = self.replies.get((topic, item), self.replies.get((topic, "*")))
            if callable(reply):
                reply = reply(item)
            return None if reply is None else reply.encode("utf-8", "surrogateescape")
        data = data.decode("utf-8", "surrogateescape")
        self.log.append(("poke", topic, data))
        if self.on_poke:
            self.on_poke(topic, data)
        return True

    def _run(self):
        while not self._stop.is_set():
            self.server.poll(0.02)

    def pokes(self, topic=None):
        return [e[2] for e in self.log if e[0] == "poke" and (topic is None or e[1] == topic)]

    def close(self):
        self._stop.set()
        self._thread.join()
        self.server.close()


@pytest.fixture
def environ(tmp_path):
    folder = tmp_path / "dde"
    folder.mkdir(mode=0o700)
    env = dict(os.environ)
    env["JINGLOR_DDE_DIR"] = str(folder)
    env["HOME"] = str(tmp_path / "home")
    env["XDG_CONFIG_HOME"] = str(tmp_path / "home" / ".config")
    return env


@pytest.fixture
def clock():
    return Clock()


@pytest.fixture
def host():
    return FakeHost()


@pytest.fixture
def program(environ):
    p = FakeProgram(environ)
    yield p
    p.close()


@pytest.fixture
def companion(host, clock, environ):
    c = Companion(host, clock, service="mIRC", environ=environ)
    assert c.start_server() is None
    yield c
    c.shutdown()
