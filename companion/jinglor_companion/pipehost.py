"""The companion for an IRC client that cannot run Python (irssi runs Perl): the core runs in a
child process and trades lines with the client's thin adapter over its standard input and
output, so the rules stay in one place.

One message a line; its fields are separated by a tab, and a field escapes backslash, tab,
CR and LF as \\\\, \\t, \\r and \\n (so another user's text cannot add a field or a line).

From the adapter:
  state NICK NICKLEN CHANNELS   our nickname, the server's NICKLEN (or empty), joined channels
                                (comma-separated); sent whenever they change
  msg NICK TARGET TEXT KIND     a PRIVMSG (KIND "privmsg") or NOTICE ("notice") from the server
  cmd ARGS                      the user's /jinglor command; answered with "show" lines
  file NICK LOCALPATH NAME      a DCC receive ended whole
  restore NAME VALUE            a kept option-sync variable, before anything else
  option NAME VALUE             service or program changed
To the adapter:
  vars NAME...                  the option-sync variables the adapter keeps (sent first)
  send LINE                     one protocol line for the server, already paced
  dcc NICK PATH                 offer that file by DCC
  echo WINDOW TEXT              show text (mIRC codes) in that window (empty: the active one)
  show TEXT                     a line of the answer to a command
  store NAME VALUE, unstore NAME
  expect NICKS                  accept DCC offers of these nicknames (comma-separated) only
"""

import os
import select
import sys
import time

from .companion import Companion, IrcHost, SYNC_VARIABLES

_ESCAPES = {"\\": "\\\\", "\t": "\\t", "\r": "\\r", "\n": "\\n"}
_UNESCAPES = {"\\": "\\", "t": "\t", "r": "\r", "n": "\n"}


def escape(field):
    return "".join(_ESCAPES.get(c, c) for c in field)


def unescape(field):
    out = []
    i = 0
    while i < len(field):
        c = field[i]
        if c == "\\" and i + 1 < len(field):
            out.append(_UNESCAPES.get(field[i + 1], field[i + 1]))
            i += 2
            continue
        out.append(c)
        i += 1
    return "".join(out)


def encode(*fields):
    return ("\t".join(escape(f) for f in fields) + "\n").encode("utf-8", "surrogateescape")


def decode(line):
    text = line.decode("utf-8", "surrogateescape").rstrip("\n")
    return [unescape(f) for f in text.split("\t")]


class PipeHost(IrcHost):
    def __init__(self, write):
        self._write = write
        self.nick = ""
        self.nicklen = None
        self.joined = []

    def _out(self, *fields):
        self._write(encode(*fields))

    def send_irc(self, line):
        self._out("send", line)

    def dcc_send(self, nick, path):
        self._out("dcc", nick, path)

    def echo(self, window, text):
        self._out("echo", window or "", text)

    def my_nick(self):
        return self.nick

    def channels(self):
        return list(self.joined)

    def nick_length(self):
        return self.nicklen

    def store(self, name, value):
        if value is None:
            self._out("unstore", name)
        else:
            self._out("store", name, value)

    def expect_files_from(self, nicks):
        self._out("expect", ",".join(nicks))


class PipeCompanion:
    """Reads the adapter's lines and drives the companion with them."""

    def __init__(self, write, clock=time.monotonic, environ=None, service="mIRC", program="jinglor"):
        self.host = PipeHost(write)
        self.companion = Companion(self.host, clock, service=service, program_path=program,
                                   environ=environ)
        self.stored = {}
        self.started = False
        self.host._out("vars", *SYNC_VARIABLES)

    def start(self):
        """Restores what was kept and registers the DDE service; returns the error, or None."""
        self.started = True
        self.companion.restore(self.stored)
        return self.companion.start_server()

    def handle(self, fields):
        kind, args = fields[0], fields[1:]
        c = self.companion
        if kind == "restore" and len(args) == 2:
            self.stored[args[0]] = args[1]
            return
        if not self.started:
            error = self.start()
            if error:
                self.host._out("show", "jinglor: %s" % error)
        if kind == "state" and len(args) == 3:
            self.host.nick = args[0]
            self.host.nicklen = int(args[1]) if args[1].isdigit() and int(args[1]) > 0 else None
            self.host.joined = [ch for ch in args[2].split(",") if ch]
        elif kind == "msg" and len(args) == 4:
            c.on_message(args[0], args[1], args[2], notice=(args[3] == "notice"))
        elif kind == "cmd" and len(args) == 1:
            for line in c.command(args[0]):
                self.host._out("show", line)
        elif kind == "file" and len(args) == 3:
            moved = c.on_file_received(args[0], args[1], args[2])
            if moved:
                self.host.echo(None, "\x0312*** Jinglor:\x03 received %s" % moved)
        elif kind == "option" and len(args) == 2:
            if args[0] == "program":
                c.program_path = args[1] or "jinglor"
            elif args[0] == "service" and args[1] and args[1] != c.service:
                error = c.set_service(args[1])
                if error:
                    self.host._out("show", "jinglor: %s" % error)
        c.tick()

    def fds(self):
        server = self.companion.server
        return server.fds() if server is not None else []

    def tick(self):
        if self.started:
            self.companion.tick()

    def shutdown(self):
        self.companion.shutdown()


def main(argv=None):
    argv = sys.argv[1:] if argv is None else argv
    service = argv[0] if argv else "mIRC"
    program = argv[1] if len(argv) > 1 else "jinglor"
    out = sys.stdout.buffer

    def write(data):
        out.write(data)
        out.flush()

    pipe = PipeCompanion(write, service=service, program=program)
    stdin = sys.stdin.buffer.raw
    buffered = b""
    try:
        while True:
            watched = [stdin] + pipe.fds()
            ready, _, _ = select.select(watched, [], [], 0.1)
            if stdin in ready:
                data = os.read(stdin.fileno(), 65536)
                if not data:
                    break   # the client ended or unloaded its adapter
                buffered += data
                while b"\n" in buffered:
                    line, buffered = buffered.split(b"\n", 1)
                    if line:
                        pipe.handle(decode(line))
            pipe.tick()
    except (BrokenPipeError, KeyboardInterrupt):
        pass
    finally:
        pipe.shutdown()
    return 0


if __name__ == "__main__":
    sys.exit(main())
