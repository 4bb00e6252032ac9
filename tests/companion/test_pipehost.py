# The core behind a line pipe, as the irssi adapter drives it: the fields survive any text,
# and the messages reach the same rules as a Python adapter's calls.
import os
import subprocess
import sys

import pytest

from conftest import FakeProgram
from jinglor_companion.pipehost import PipeCompanion, decode, encode

CORE = os.path.join(os.path.dirname(__file__), "..", "..", "companion")


@pytest.mark.parametrize("fields", [
    ["send", "PRIVMSG #music :hello"],
    ["msg", "a|b", "#music", "tab\there\\t not a tab, \\\\ two", "privmsg"],
    ["echo", "", "line\r\nQUIT :injected"],
    ["store", "jg_dirincoming", "/home/u/my \\dir/\x7f\x01é"],
    ["msg", "bob", "me", "\\", "notice"],
    ["show", ""],
])
def test_fields_survive_the_pipe_whole(fields):
    line = encode(*fields)
    assert line.count(b"\n") == 1 and line.endswith(b"\n")
    assert b"\r" not in line
    assert line.count(b"\t") == len(fields) - 1
    assert decode(line) == fields


@pytest.fixture
def pipe(environ, clock):
    out = []
    p = PipeCompanion(lambda data: out.append(decode(data)), clock=clock, environ=environ)
    yield p, out
    p.shutdown()


def test_the_variables_are_named_first_and_restored_before_the_service_starts(pipe, environ):
    p, out = pipe
    assert out[0][0] == "vars" and "jg_dirincoming" in out[0][1:]
    p.handle(["restore", "jg_acceptreq", "$true"])
    assert not os.path.exists(os.path.join(environ["JINGLOR_DDE_DIR"], "mirc"))
    p.handle(["state", "jukebox", "9", "#music,#other"])
    assert os.path.exists(os.path.join(environ["JINGLOR_DDE_DIR"], "mirc"))
    assert p.companion.variables == {"jg_acceptreq": "$true"}
    assert p.host.channels() == ["#music", "#other"]
    assert p.companion.line_limit() == 423


def test_messages_commands_and_files_reach_the_core(pipe, environ, tmp_path):
    p, out = pipe
    program = FakeProgram(environ)
    try:
        program.replies[("reqInfo", "*")] = ""
        p.handle(["state", "jukebox", "", "#music"])
        p.handle(["restore", "jg_acceptreq", "$true"])   # too late: nothing is restored now
        p.companion.interpreter.run("/set % $+ jg_acceptreq $true")
        del out[:]
        p.handle(["msg", "bob", "#music", "\x01SOUND a.mid\x01", "privmsg"])
        p.handle(["msg", "bob", "#music", "!request \x01VERSION\x01", "privmsg"])
        p.handle(["msg", "bob", "#music", "!request x.mid", "notice"])   # a notice asks nothing
        assert program.pokes("CTCPSound") == ["mIRC bob a.mid"]
        assert out == [["send", "NOTICE bob :(Jinglor) I don't have VERSION!"]]
        del out[:]
        p.handle(["cmd", "service"])
        assert out == [["show", "Jinglor: this companion answers as the DDE service mIRC"]]
        # A file awaited from bob lands in the Incoming Directory under its own name.
        incoming = tmp_path / "in"
        incoming.mkdir()
        p.companion.interpreter.run("/set %% $+ jg_dirincoming %s/" % incoming)
        del out[:]
        p.companion.interpreter.run("/.msg bob !bob my song.mid \x0312(Jinglor Auto-Request)\x03")
        p.handle(["state", "jukebox", "", "#music"])
        assert ["expect", "bob"] in out
        got = tmp_path / "dl"
        got.write_bytes(b"MThd")
        p.handle(["file", "bob", str(got), "my song.mid"])
        assert (incoming / "my song.mid").read_bytes() == b"MThd"
        assert ["expect", ""] in out
    finally:
        program.close()


def test_a_new_service_name_moves_the_socket(pipe, environ):
    p, out = pipe
    p.handle(["state", "jukebox", "", ""])
    p.handle(["option", "service", "mIRC2"])
    p.handle(["option", "program", "/opt/j/jinglor"])
    assert os.path.exists(os.path.join(environ["JINGLOR_DDE_DIR"], "mirc2"))
    assert not os.path.exists(os.path.join(environ["JINGLOR_DDE_DIR"], "mirc"))
    assert p.companion.program_path == "/opt/j/jinglor"


def test_the_child_serves_until_its_input_ends(environ):
    env = dict(environ, PYTHONPATH=os.path.abspath(CORE), PYTHONDONTWRITEBYTECODE="1")
    child = subprocess.Popen([sys.executable, "-m", "jinglor_companion.pipehost", "Radio"],
                             stdin=subprocess.PIPE, stdout=subprocess.PIPE, env=env)
    try:
        assert decode(child.stdout.readline())[0] == "vars"
        child.stdin.write(encode("state", "jukebox", "", "#music") + encode("cmd", "service"))
        child.stdin.flush()
        assert decode(child.stdout.readline()) == [
            "show", "Jinglor: this companion answers as the DDE service Radio"]
        assert os.path.exists(os.path.join(environ["JINGLOR_DDE_DIR"], "radio"))
        child.stdin.close()
        assert child.wait(10) == 0
        assert not os.path.exists(os.path.join(environ["JINGLOR_DDE_DIR"], "radio"))
    finally:
        if child.poll() is None:
            child.kill()
            child.wait()
