# The DDE socket transport, byte for byte as the program speaks it: frames, the incremental
# reader, the socket folder rules, and conversations with the program's own tool.
import os
import shutil
import socket
import stat
import subprocess
import threading
import time

import pytest

from jinglor_companion import ddewire

BIN_DIR = os.environ.get("JINGLOR_BIN_DIR", os.path.join(os.path.dirname(__file__), "..", "..", "build"))
TOOL = os.path.join(BIN_DIR, "jinglor-dde")


@pytest.mark.parametrize("made, expected", [
    (ddewire.frame(b"C", b"command"), b"C\x00\x00\x00\x07command"),
    (ddewire.poke_frame(b"command", b"/echo -a hi\x00"),
     b"P\x00\x00\x00\x14\x07command/echo -a hi\x00"),
    (ddewire.frame(b"R", b"x"), b"R\x00\x00\x00\x01x"),
    (ddewire.frame(b"A", b"v7.17\x00"), b"A\x00\x00\x00\x06v7.17\x00"),
    (ddewire.frame(b"N", b""), b"N\x00\x00\x00\x00"),
    (ddewire.frame(b"P", b"\x00" * 300), b"P\x00\x00\x01\x2c" + b"\x00" * 300),
])
def test_frames_match_the_documented_bytes(made, expected):
    assert made == expected


def test_reader_takes_frames_in_any_pieces():
    stream = ddewire.frame(b"A", b"") + ddewire.frame(b"A", b"v7.17\x00") + ddewire.frame(b"N", b"")
    for size in (1, 2, 5, 7, len(stream)):
        r = ddewire.FrameReader()
        got = []
        for i in range(0, len(stream), size):
            r.append(stream[i:i + size])
            while True:
                f = r.next()
                if f is None:
                    break
                got.append(f)
        assert got == [(b"A", b""), (b"A", b"v7.17\x00"), (b"N", b"")]


@pytest.mark.parametrize("data", [
    b"X\x00\x00\x00\x00",                        # unknown kind
    b"A\x00\x01\x01\x01",                        # a body over 65792 bytes announced
    b"P\xff\xff\xff\xff",
])
def test_reader_refuses_what_it_cannot_bound(data):
    r = ddewire.FrameReader()
    r.append(data)
    assert r.next() == ddewire.FrameReader.BROKEN


@pytest.mark.parametrize("body, parts", [
    (b"\x07command/echo hi\x00", (b"command", b"/echo hi\x00")),
    (b"\x00data", (b"", b"data")),
    (b"\x09short", None),
    (b"", None),
])
def test_split_poke(body, parts):
    assert ddewire.split_poke(body) == parts


@pytest.mark.parametrize("service, name", [
    (b"mIRC", b"mirc"), (b"MIRC", b"mirc"), (b"Jinglor", b"jinglor"),
    ("Ärger".encode(), "Ärger".encode()),
    (b"", None), (b".hidden", None), (b"a/b", None), (b"tab\there", None), (b"del\x7f", None),
    (b"x" * 256, None),
])
def test_socket_names(service, name):
    path = ddewire.socket_path("/run/user/1/jinglor-dde", service)
    assert path == (None if name is None else b"/run/user/1/jinglor-dde/" + name)


def test_socket_path_must_fit_an_address():
    assert ddewire.socket_path("/" + "d" * 90, b"x" * 20) is None
    assert ddewire.socket_path("/" + "d" * 80, b"x" * 20) is not None


@pytest.mark.parametrize("env, expected", [
    ({"JINGLOR_DDE_DIR": "/tmp/over", "XDG_RUNTIME_DIR": "/run/user/5"}, "/tmp/over"),
    ({"JINGLOR_DDE_DIR": "", "XDG_RUNTIME_DIR": "/run/user/5"}, "/run/user/5/jinglor-dde"),
    ({"XDG_RUNTIME_DIR": "relative"}, "/tmp/jinglor-dde-%d" % os.geteuid()),
    ({}, "/tmp/jinglor-dde-%d" % os.geteuid()),
])
def test_folder_choice(env, expected):
    assert ddewire.choose_dir(env) == expected


def test_folder_is_created_private_and_refused_when_open(tmp_path):
    folder = tmp_path / "made"
    ddewire.check_dir(str(folder), create=True)
    assert stat.S_IMODE(os.stat(folder).st_mode) == 0o700
    for mode in (0o770, 0o707, 0o750, 0o705):
        os.chmod(folder, mode)
        with pytest.raises(ddewire.DdeError):
            ddewire.check_dir(str(folder), create=False)
    os.chmod(folder, 0o700)
    link = tmp_path / "link"
    link.symlink_to(folder)
    with pytest.raises(ddewire.DdeError, match="not a directory"):
        ddewire.check_dir(str(link), create=True)
    plain = tmp_path / "file"
    plain.write_text("x")
    with pytest.raises(ddewire.DdeError):
        ddewire.check_dir(str(plain), create=True)
    with pytest.raises(ddewire.NoServer):
        ddewire.check_dir(str(tmp_path / "missing"), create=False)


def serve(handler, environ, service="mIRC"):
    server = ddewire.DdeServer(service, handler, environ)
    stop = threading.Event()
    thread = threading.Thread(target=lambda: [server.poll(0.02) for _ in iter(stop.is_set, True)], daemon=True)
    thread.start()

    def close():
        stop.set()
        thread.join()
        server.close()
    return server, close


def test_server_socket_is_private_and_taken_back_when_stale(environ):
    seen = []
    server, close = serve(lambda t, k, i, d: seen.append((t, k, i, d)) or True, environ)
    try:
        assert stat.S_IMODE(os.lstat(server.path).st_mode) == 0o600
        with pytest.raises(ddewire.DdeError, match="already registered"):
            ddewire.DdeServer("MIRC", lambda *a: True, environ)
    finally:
        close()
    assert not os.path.exists(server.path)
    # A socket file left behind by a server that died is taken over.
    dead = socket.socket(socket.AF_UNIX)
    dead.bind(server.path)
    dead.close()
    again = ddewire.DdeServer("mirc", lambda *a: True, environ)
    again.close()


def test_client_and_server_speak_requests_and_pokes(environ):
    seen = []

    def handler(topic, kind, item, data):
        seen.append((topic, kind, item, data))
        if kind == ddewire.REQUEST:
            return {b"x": b"v7.17", b"empty": b"", b"long": b"y" * 256}.get(item)
        return topic != b"refuse"

    _, close = serve(handler, environ, service="Jinglor")
    try:
        with ddewire.Conversation("JINGLOR", "version", environ=environ) as c:
            assert c.request(b"x") == b"v7.17"
            assert c.request(b"empty") == b""
            assert c.request(b"long") is None   # over 255 bytes: no data
            assert c.request(b"none") is None
        with ddewire.Conversation("jinglor", "queue", environ=environ) as c:
            assert c.poke(b"bob tune.mid")
        with ddewire.Conversation("jinglor", "refuse", environ=environ) as c:
            assert not c.poke(b"x")
        with pytest.raises(ddewire.NoServer):
            ddewire.Conversation("nobody", "x", environ=environ)
    finally:
        close()
    assert (b"queue", ddewire.POKE, b"x", b"bob tune.mid") in seen


def test_server_hangs_up_on_a_peer_that_breaks_the_rules(environ):
    server, close = serve(lambda *a: True, environ)
    try:
        for garbage in (b"R\x00\x00\x00\x01x", b"Z\x00\x00\x00\x00", b"C\xff\xff\xff\xff",
                        b"C\x00\x00\x00\x01xP\x00\x00\x00\x00"):
            s = socket.socket(socket.AF_UNIX)
            s.settimeout(3)
            s.connect(server.path)
            s.sendall(garbage)
            got = b""
            while True:
                chunk = s.recv(100)
                if not chunk:
                    break
                got += chunk
            s.close()
            assert got in (b"", b"A\x00\x00\x00\x00"), garbage
    finally:
        close()


def tool_available():
    return os.access(TOOL, os.X_OK)


@pytest.mark.skipif(not tool_available(), reason="jinglor-dde is not built")
def test_the_program_tool_pokes_our_server(environ):
    seen = []
    _, close = serve(lambda t, k, i, d: (seen.append((t, d)) or True) if k == ddewire.POKE else None,
                     environ)
    try:
        line = "/.msg bob !bob wanted.mid \x0312(Jinglor Auto-Request)\x03 ünï"
        r = subprocess.run([TOOL, "poke", "mIRC", "command", line], env=environ, timeout=10)
        assert r.returncode == 0
        r = subprocess.run([TOOL, "request", "mIRC", "command", "x"], env=environ, timeout=10)
        assert r.returncode == 1  # mIRC answers no requests
    finally:
        close()
    assert seen == [(b"command", line.encode())]


@pytest.mark.skipif(not tool_available(), reason="jinglor-dde is not built")
def test_our_client_pokes_the_program_tool(environ, tmp_path):
    log = tmp_path / "serve.log"
    p = subprocess.Popen([TOOL, "serve", "Jinglor", "--log", str(log)], env=environ,
                         stderr=subprocess.PIPE)
    try:
        p.stderr.readline()  # "serving ..." once it accepts
        with ddewire.Conversation("Jinglor", "CTCPSound", environ=environ) as c:
            assert c.poke("mIRC bob my\x7fsong.mid".encode())
        with ddewire.Conversation("Jinglor", "queue", environ=environ) as c:
            assert c.poke(b"mIRC tune.mid")
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline and log.read_bytes().count(b"\n") < 2:
            time.sleep(0.05)
    finally:
        p.terminate()
        p.wait()
    assert log.read_bytes() == b"CTCPSound\tmIRC bob my\x7fsong.mid\nqueue\tmIRC tune.mid\n"
