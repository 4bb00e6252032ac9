"""The DDE stand-in's wire format: frames over Unix-domain sockets in a private folder.

Byte for byte what the program's own client and server speak (docs/dde-wire-format.md): a kind
letter, a 4-byte big-endian body length, the body. The client here is synchronous with a
deadline; the server is non-blocking and polled, so an IRC client's event loop can drive it.
"""

import errno
import os
import select
import socket
import stat
import struct
import time

CONNECT, REQUEST, POKE, ACK, NAK = b"C", b"R", b"P", b"A", b"N"
KINDS = (CONNECT, REQUEST, POKE, ACK, NAK)
HEADER_BYTES = 5
MAX_NAME_BYTES = 255
MAX_DATA_BYTES = 65536
MAX_BODY_BYTES = 1 + MAX_NAME_BYTES + MAX_DATA_BYTES
# The program reads at most this much of a poke's data; a companion never sends more, since a
# file name cut short could name another file.
POKE_TEXT_LIMIT = 100
SUN_PATH_BYTES = 108

_LOWER = bytes.maketrans(b"ABCDEFGHIJKLMNOPQRSTUVWXYZ", b"abcdefghijklmnopqrstuvwxyz")


class DdeError(Exception):
    """A conversation that failed after the server was found."""


class NoServer(DdeError):
    """No server answers under that service name (no folder, no socket, refused)."""


def frame(kind, body):
    return kind + struct.pack(">I", len(body)) + body


def poke_frame(item, data):
    if len(item) > MAX_NAME_BYTES or len(data) > MAX_DATA_BYTES:
        raise ValueError("poke item or data over its limit")
    return frame(POKE, bytes([len(item)]) + item + data)


def split_poke(body):
    """(item, data) of a poke body, or None when its item length byte overruns it."""
    if not body:
        return None
    n = body[0]
    if 1 + n > len(body):
        return None
    return body[1:1 + n], body[1 + n:]


class FrameReader:
    """Takes bytes in any pieces and hands out whole frames; never trusts a length unbounded."""

    BROKEN = "broken"

    def __init__(self):
        self._buf = b""

    def append(self, data):
        self._buf += data

    def next(self):
        """(kind, body), None when more bytes are needed, or BROKEN."""
        if self._buf and self._buf[:1] not in KINDS:
            return self.BROKEN
        if len(self._buf) < HEADER_BYTES:
            return None
        n = struct.unpack(">I", self._buf[1:5])[0]
        if n > MAX_BODY_BYTES:
            return self.BROKEN
        if len(self._buf) < HEADER_BYTES + n:
            return None
        kind, body = self._buf[:1], self._buf[5:5 + n]
        self._buf = self._buf[5 + n:]
        return kind, body


# ---- The socket folder -------------------------------------------------------------------

def choose_dir(environ=None):
    env = os.environ if environ is None else environ
    over = env.get("JINGLOR_DDE_DIR", "")
    if over:
        return over
    runtime = env.get("XDG_RUNTIME_DIR", "")
    if runtime.startswith("/"):
        return runtime + "/jinglor-dde"
    return "/tmp/jinglor-dde-%d" % os.geteuid()


def check_dir(path, create):
    """The folder when it may be trusted, else raises DdeError saying why.

    Whoever controls the folder could stand in for either end, so a folder that is a symbolic
    link, another user's, or open to group or others is refused.
    """
    if create:
        try:
            os.mkdir(path, 0o700)
        except FileExistsError:
            pass
        except OSError as e:
            raise DdeError("cannot create the DDE socket folder %s: %s" % (path, e.strerror))
    try:
        st = os.lstat(path)
    except OSError as e:
        raise NoServer("no DDE socket folder %s: %s" % (path, e.strerror))
    if not stat.S_ISDIR(st.st_mode):
        raise DdeError("the DDE socket folder %s is not a directory" % path)
    if st.st_uid != os.geteuid():
        raise DdeError("the DDE socket folder %s belongs to another user" % path)
    if st.st_mode & 0o077:
        raise DdeError("the DDE socket folder %s is open to other users" % path)
    return path


def valid_service_name(name):
    if not name or len(name) > 255 or name[:1] == b".":
        return False
    return all(c >= 32 and c != 127 and c != ord("/") for c in name)


def socket_path(folder, service):
    """The socket of `service` (bytes) in `folder`; None when the name cannot be one."""
    if not valid_service_name(service):
        return None
    path = folder.rstrip("/").encode() + b"/" + service.translate(_LOWER)
    if len(path) >= SUN_PATH_BYTES:
        return None
    return path


def _peer_uid(sock):
    creds = sock.getsockopt(socket.SOL_SOCKET, socket.SO_PEERCRED, struct.calcsize("3i"))
    return struct.unpack("3i", creds)[1]


# ---- Client ------------------------------------------------------------------------------

class Conversation:
    """One connection to a service on one topic; every request and poke gets one answer."""

    def __init__(self, service, topic, timeout=2.0, idle=None, environ=None):
        self._deadline = time.monotonic() + timeout
        self._reader = FrameReader()
        self._idle = idle
        if isinstance(service, str):
            service = service.encode("utf-8", "surrogateescape")
        if isinstance(topic, str):
            topic = topic.encode("utf-8", "surrogateescape")
        if len(topic) > MAX_NAME_BYTES:
            raise DdeError("topic longer than 255 bytes")
        folder = check_dir(choose_dir(environ), create=False)
        path = socket_path(folder, service)
        if path is None:
            raise NoServer("no such service")
        self._sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self._sock.setblocking(False)
        try:
            self._sock.connect(path)
        except OSError as e:
            self._sock.close()
            if e.errno in (errno.ENOENT, errno.ECONNREFUSED, errno.ENOTDIR):
                raise NoServer("no such service")
            raise DdeError("connect: %s" % e.strerror)
        # Whoever answers must be ourselves: a socket someone else bound is no service of ours.
        if _peer_uid(self._sock) != os.geteuid():
            self._sock.close()
            raise DdeError("the service belongs to another user")
        self._pending = frame(CONNECT, topic)

    def close(self):
        if self._sock is not None:
            self._sock.close()
            self._sock = None

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def fileno(self):
        return self._sock.fileno()

    def _send(self, data):
        view = memoryview(data)
        while view:
            self._wait(select_write=True)
            try:
                n = self._sock.send(view)
            except BlockingIOError:
                continue
            except OSError as e:
                raise DdeError("send: %s" % e.strerror)
            view = view[n:]

    def _wait(self, select_write=False):
        while True:
            left = self._deadline - time.monotonic()
            if left <= 0:
                raise DdeError("timed out")
            # While the program is busy it may be trying to reach us: our own server's sockets
            # are watched too and served the moment they stir, so neither end waits for the other.
            others = list(getattr(self._idle, "fds", lambda: [])()) if self._idle else []
            step = min(left, 0.05) if self._idle else left
            if select_write:
                readable, writable, _ = select.select(others, [self._sock], [], step)
                if writable:
                    return
            else:
                readable = select.select([self._sock] + others, [], [], step)[0]
                if self._sock in readable:
                    return
            if self._idle and (readable or not others):
                self._idle()

    def _read_frame(self):
        while True:
            got = self._reader.next()
            if got == FrameReader.BROKEN:
                raise DdeError("malformed answer")
            if got is not None:
                return got
            self._wait()
            try:
                data = self._sock.recv(65536)
            except BlockingIOError:
                continue
            except OSError as e:
                raise DdeError("recv: %s" % e.strerror)
            if not data:
                raise DdeError("the server closed the conversation")
            self._reader.append(data)

    def _exchange(self, out):
        pending, self._pending = self._pending, b""
        self._send(pending + out)
        if pending:
            kind, _ = self._read_frame()
            if kind != ACK:
                raise DdeError("topic refused")
        return self._read_frame()

    def request(self, item):
        """The reply bytes, or None for no data."""
        kind, body = self._exchange(frame(REQUEST, item))
        if kind != ACK or not body:
            return None
        return body[:-1] if body.endswith(b"\0") else body

    def poke(self, data, item=None):
        kind, _ = self._exchange(poke_frame(item if item is not None else b"x", data + b"\0"))
        return kind == ACK

    def send_poke_only(self, data, item=b"x"):
        """Sends the poke and leaves the answers unread (for pokes that may wait for the user)."""
        pending, self._pending = self._pending, b""
        self._send(pending + poke_frame(item, data + b"\0"))

    def answered(self):
        """True once both answers of send_poke_only have come (or the peer hung up)."""
        try:
            while True:
                data = self._sock.recv(65536)
                if not data:
                    return True
                self._reader.append(data)
        except BlockingIOError:
            pass
        except OSError:
            return True
        count = 0
        while True:
            got = self._reader.next()
            if got is None:
                break
            if got == FrameReader.BROKEN:
                return True
            count += 1
        self._answers = getattr(self, "_answers", 0) + count
        return self._answers >= 2


# ---- Server ------------------------------------------------------------------------------

class _Peer:
    def __init__(self, sock, now):
        self.sock = sock
        self.reader = FrameReader()
        self.topic = None
        self.out = b""
        self.since = now


class DdeServer:
    """Serves one DDE service name. `handler(topic, kind, item, data)` returns the answer:
    for requests the reply bytes or None, for pokes True or False."""

    MAX_PEERS = 64
    STALL_SECONDS = 5.0

    def __init__(self, service, handler, environ=None):
        if isinstance(service, str):
            service = service.encode("utf-8", "surrogateescape")
        self.service = service
        self._handler = handler
        self._peers = []
        folder = check_dir(choose_dir(environ), create=True)
        path = socket_path(folder, service)
        if path is None:
            raise DdeError("%r cannot be a DDE service name" % service)
        try:
            st = os.lstat(path)
        except FileNotFoundError:
            st = None
        if st is not None:
            if not stat.S_ISSOCK(st.st_mode):
                raise DdeError("%s exists and is not a socket" % path.decode(errors="replace"))
            probe = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            try:
                probe.connect(path)
                raise DdeError("the DDE service %s is already registered" % service.decode(errors="replace"))
            except (ConnectionRefusedError, FileNotFoundError):
                os.unlink(path)  # left by a server that died: take it over
            finally:
                probe.close()
        self._listen = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        old = os.umask(0o177)  # the socket file is born 0600
        try:
            self._listen.bind(path)
        finally:
            os.umask(old)
        self._listen.listen(64)
        self._listen.setblocking(False)
        self.path = path
        self._inode = os.lstat(path).st_ino

    def fileno(self):
        return self._listen.fileno()

    def fds(self):
        """Every socket the server watches: the listening one and its conversations."""
        if self._listen is None:
            return []
        return [self._listen] + [p.sock for p in self._peers]

    def close(self):
        for p in self._peers:
            p.sock.close()
        self._peers = []
        if self._listen is not None:
            self._listen.close()
            self._listen = None
            try:
                if os.lstat(self.path).st_ino == self._inode:
                    os.unlink(self.path)
            except OSError:
                pass

    def poll(self, timeout=0.0):
        """Accepts, reads and answers whatever is ready; waits at most `timeout` seconds."""
        if self._listen is None:
            return
        socks = [self._listen] + [p.sock for p in self._peers]
        writers = [p.sock for p in self._peers if p.out]
        try:
            readable, writable, _ = select.select(socks, writers, [], timeout)
        except (OSError, ValueError):
            readable, writable = socks, writers
        now = time.monotonic()
        if self._listen in readable:
            self._accept(now)
        for p in list(self._peers):
            if p.sock in readable:
                self._read(p, now)
            if p in self._peers and p.out and (p.sock in writable or p.sock in readable):
                self._flush(p)
            if p in self._peers and not p.out and now - p.since > self.STALL_SECONDS and \
                    (p.topic is None or p.reader._buf):
                self._drop(p)

    def _accept(self, now):
        while True:
            try:
                sock, _ = self._listen.accept()
            except (BlockingIOError, InterruptedError):
                return
            except OSError:
                return
            sock.setblocking(False)
            try:
                uid = _peer_uid(sock)
            except OSError:
                uid = -1
            if uid != os.geteuid() or len(self._peers) >= self.MAX_PEERS:
                sock.close()
                continue
            self._peers.append(_Peer(sock, now))

    def _drop(self, p):
        p.sock.close()
        self._peers.remove(p)

    def _read(self, p, now):
        try:
            data = p.sock.recv(65536)
        except BlockingIOError:
            return
        except OSError:
            data = b""
        if data:
            p.reader.append(data)
        while True:
            got = p.reader.next()
            if got is None:
                break
            if got == FrameReader.BROKEN:
                self._drop(p)
                return
            kind, body = got
            p.since = now
            if not self._answer(p, kind, body):
                self._drop(p)
                return
        if not data:
            # The client is gone; what it sent before hanging up has been handled above.
            self._flush(p)
            if p in self._peers:
                self._drop(p)

    def _answer(self, p, kind, body):
        if p.topic is None:
            if kind != CONNECT:
                return False
            if len(body) > MAX_NAME_BYTES:
                p.out += frame(NAK, b"")
                return True
            p.topic = body
            p.out += frame(ACK, b"")
            return True
        if kind == REQUEST:
            reply = self._handler(p.topic, REQUEST, body, b"")
            if not isinstance(reply, bytes) or len(reply) > MAX_NAME_BYTES:
                p.out += frame(NAK, b"")
            else:
                p.out += frame(ACK, reply + b"\0")
            return True
        if kind == POKE:
            parts = split_poke(body)
            if parts is None:
                return False
            item, data = parts
            nul = data.find(b"\0")
            if nul >= 0:
                data = data[:nul]
            ok = self._handler(p.topic, POKE, item, data)
            p.out += frame(ACK if ok else NAK, b"")
            return True
        return False

    def _flush(self, p):
        try:
            n = p.sock.send(p.out)
            p.out = p.out[n:]
        except BlockingIOError:
            pass
        except OSError:
            self._drop(p)
