"""Another IRC user for the companion's end-to-end tests: a plain socket client of the real
server that logs what it receives, answers PING, and trades files by DCC as mIRC users do."""

import os
import re
import socket
import struct
import threading
import time


class IrcUser:
    def __init__(self, port, nick, channels=()):
        self.nick = nick
        self.lines = []          # (time, line) of everything received
        self.received = {}       # DCC file name -> bytes received whole
        self.lock = threading.Lock()
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=10)
        self.sock.settimeout(None)
        self._buf = b""
        self.send("NICK %s" % nick)
        self.send("USER user 0 * :%s" % nick)
        self.thread = threading.Thread(target=self._run, daemon=True)
        self.thread.start()
        self.wait_for(lambda l: " 001 " in l, 15, "no welcome for %s" % nick)
        for c in channels:
            self.send("JOIN %s" % c)
            self.wait_for(lambda l, c=c: (" 366 %s %s " % (nick, c)) in l, 15, "%s did not join %s" % (nick, c))

    def send(self, line):
        self.sock.sendall(line.encode("utf-8", "surrogateescape") + b"\r\n")

    def _run(self):
        while True:
            try:
                data = self.sock.recv(65536)
            except OSError:
                return
            if not data:
                return
            self._buf += data
            while b"\r\n" in self._buf:
                raw, self._buf = self._buf.split(b"\r\n", 1)
                line = raw.decode("utf-8", "surrogateescape")
                if line.startswith("PING"):
                    self.send("PONG" + line[4:])
                with self.lock:
                    self.lines.append((time.monotonic(), line))
                m = re.match(r'^:(\S+?)!\S+ PRIVMSG (\S+) :\x01DCC SEND ("[^"]*"|\S+) (\d+) (\d+) (\d+)\x01$', line)
                if m:
                    name = m.group(3)[1:-1] if m.group(3).startswith('"') else m.group(3)
                    threading.Thread(target=self._receive, args=(name,) + m.groups()[3:], daemon=True).start()

    def _receive(self, name, ip, port, size):
        address = socket.inet_ntoa(struct.pack(">I", int(ip)))
        size = int(size)
        got = b""
        with socket.create_connection((address, int(port)), timeout=20) as c:
            while len(got) < size:
                chunk = c.recv(65536)
                if not chunk:
                    break
                got += chunk
                c.sendall(struct.pack(">I", len(got) & 0xFFFFFFFF))
        if len(got) == size:
            with self.lock:
                self.received[name] = got

    def offer_file(self, to, name, data):
        """Offers `data` as `name` by DCC SEND and serves it in the background."""
        listener = socket.socket()
        listener.bind(("127.0.0.1", 0))
        listener.listen(1)
        listener.settimeout(30)
        port = listener.getsockname()[1]

        def serve():
            try:
                conn, _ = listener.accept()
            except OSError:
                return
            with conn:
                conn.sendall(data)
                conn.settimeout(10)
                acked = 0
                while acked < len(data):
                    ack = conn.recv(4)
                    if not ack:
                        break
                    if len(ack) == 4:
                        acked = struct.unpack(">I", ack)[0]
            listener.close()

        threading.Thread(target=serve, daemon=True).start()
        shown = '"%s"' % name if " " in name else name
        self.send("PRIVMSG %s :\x01DCC SEND %s 2130706433 %d %d\x01" % (to, shown, port, len(data)))

    def matching(self, pattern):
        with self.lock:
            return [(t, l) for t, l in self.lines if re.search(pattern, l)]

    def wait_for(self, test, seconds, what):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            with self.lock:
                for _, l in self.lines:
                    if test(l):
                        return l
            time.sleep(0.05)
        raise AssertionError("%s: %s" % (self.nick, what))

    def wait_match(self, pattern, seconds, what=None):
        return self.wait_for(lambda l: re.search(pattern, l), seconds, what or "no line matching %r" % pattern)

    def wait_file(self, name, seconds):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            with self.lock:
                if name in self.received:
                    return self.received[name]
            time.sleep(0.05)
        raise AssertionError("%s: %s did not arrive whole" % (self.nick, name))

    def quit(self):
        try:
            self.send("QUIT :bye")
            self.sock.close()
        except OSError:
            pass


def wait_until(test, seconds, what):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if test():
            return
        time.sleep(0.1)
    raise AssertionError(what)


def connect_all(port, nicks, channels=()):
    """IrcUsers for these nicks, connected side by side: a server may take a second to welcome
    each (InspIRCd does), which would add up in a test with many users."""
    users = [None] * len(nicks)
    errors = []

    def connect(i):
        try:
            users[i] = IrcUser(port, nicks[i], channels)
        except Exception as e:  # noqa: BLE001 - reported below
            errors.append(e)

    threads = [threading.Thread(target=connect, args=(i,)) for i in range(len(nicks))]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    if errors:
        raise errors[0]
    return users


def client_do(command):
    """Runs one command in the IRC client that runs the companion."""
    import subprocess
    subprocess.run([os.environ["client_do"], command], check=True)


def client_log():
    """Everything the IRC client has logged so far."""
    import glob
    return "".join(open(p, errors="replace").read()
                   for pattern in os.environ["client_logs"].split()
                   for p in sorted(glob.glob(pattern, recursive=True)))


def joined(user, nick="jukebox", channel="#music"):
    """Whether `nick` is in `channel`, as `user` sees it."""
    user.send("NAMES %s" % channel)
    time.sleep(0.3)
    return user.matching(r" 353 \S+ . %s :(?:.* )?[~&@%%+]*%s(?: |$)" % (re.escape(channel), re.escape(nick)))
