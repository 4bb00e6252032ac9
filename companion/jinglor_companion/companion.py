"""The companion: what the IRC client does for the program, and what it tells the program.

`Companion` is driven by an adapter for one IRC client. The adapter implements `IrcHost`,
calls `on_message` for every PRIVMSG and NOTICE from the server, `on_file_received` when a
DCC transfer ends, `command` for the user's /jinglor command, and `tick` every 100 ms or so.
"""

import collections
import os
import re
import shutil
import stat
import subprocess

from . import ddewire, mirctext
from .floodqueue import FloodQueue, RateLimiter
from .interpreter import DEFAULT_NICK_BYTES, Interpreter, fit_line, irc_line, line_limit

BATCH_NAME = "jgt_out.tmp"
MAX_BATCH_BYTES = 1 << 20
# The option-sync variables, kept across restarts by the host's settings.
SYNC_VARIABLES = (
    "jg_version", "jg_play_midi", "jg_play_mods", "jg_play_mp3s", "jg_play_rams",
    "jg_areq_midi", "jg_areq_mods", "jg_areq_mp3s", "jg_areq_rams",
    "jg_show_midi", "jg_show_mods", "jg_show_mp3s", "jg_show_rams",
    "jg_localinfo", "jg_rcmode", "jg_randomize", "jg_acceptreq", "jg_showcolor",
    "jg_modplayer", "jg_mp3player", "jg_ramplayer", "jg_channels", "jg_targetwin",
    "jg_dirincoming",
)
AUTO_REQUEST_TAG = "(Jinglor Auto-Request)"
# The extensions of the media kinds Jinglor plays.
SONG_EXTENSIONS = (".mid", ".mod", ".s3m", ".xm", ".it", ".mp3", ".ra", ".rm")
CTCP_USERINFO = "RU98_USERINFOREQ"
CTCP_SUGGESTION = "RU98_SUGGESTION"
EXPECT_SECONDS = 600.0   # how long a file asked for by auto-request is awaited
ASKED_SECONDS = 120.0    # how long an answer to our own information request is awaited
_AUTO_REQUEST = re.compile(r"^!(\S+) (.+) \(Jinglor Auto-Request\)$")
_QUEUE_SIZE = re.compile(r"^-- I have (\d+) files? ahead of your request\.$")


class IrcHost:
    """What the companion needs of the IRC client. Every method may be called at any time."""

    def send_irc(self, line):
        """Writes one protocol line (no line end) to the server."""
        raise NotImplementedError

    def dcc_send(self, nick, path):
        raise NotImplementedError

    def echo(self, window, text):
        """Shows text (with mIRC colour codes) in the named window, or the active one (None)."""
        raise NotImplementedError

    def my_nick(self):
        raise NotImplementedError

    def channels(self):
        raise NotImplementedError

    def nick_length(self):
        """The server's longest nickname (its NICKLEN), or None when the client does not know."""
        return None

    def store(self, name, value):
        """Keeps a variable across restarts (None removes it)."""

    def expect_files_from(self, nicks):
        """The nicknames whose DCC offers should now be accepted (empty: none)."""

    def incoming_dir_changed(self, path):
        """The Incoming Directory changed (received files are moved there)."""


def truthy(value):
    value = (value or "").strip().lower()
    if value in ("$true", "on", "yes"):
        return True
    try:
        return int(value) != 0
    except ValueError:
        return False


def download_dir(environ=None):
    """The XDG download folder: user-dirs.dirs when it names one, else ~/Downloads."""
    env = os.environ if environ is None else environ
    home = env.get("HOME") or os.path.expanduser("~")
    config = env.get("XDG_CONFIG_HOME") or os.path.join(home, ".config")
    try:
        with open(os.path.join(config, "user-dirs.dirs"), encoding="utf-8") as f:
            for line in f:
                m = re.match(r'^\s*XDG_DOWNLOAD_DIR\s*=\s*"(.*)"\s*$', line)
                if m:
                    path = m.group(1).replace("$HOME", home)
                    if path.startswith("/"):
                        return path.rstrip("/")
    except OSError:
        pass
    return os.path.join(home, "Downloads")


def fit_info_line(prefix, line, limit=ddewire.POKE_TEXT_LIMIT):
    """prefix + line within `limit` bytes, shortening description, then title, never the name
    or the length: a line the program cut at its limit would carry a wrong length."""
    def size(text):
        return len(text.encode("utf-8", "surrogateescape"))

    if size(prefix + line) <= limit:
        return prefix + line
    fields = line.split(" \\ ")
    if len(fields) != 4:
        return None
    name, title, desc, length = fields
    for which in (2, 1):
        parts = [name, title, desc, length]
        while parts[which] and size(prefix + " \\ ".join(parts)) > limit:
            parts[which] = parts[which][:-1]
        name, title, desc, length = parts
        if size(prefix + " \\ ".join(parts)) <= limit:
            return prefix + " \\ ".join(parts)
    return None


def with_del(name):
    return name.replace(" ", mirctext.DEL)


class _ServeMeanwhile:
    """What a waiting client does meanwhile: serve our own DDE service, watching its sockets."""

    def __init__(self, companion):
        self._companion = companion

    def __call__(self):
        if self._companion.server is not None:
            self._companion.server.poll(0)

    def fds(self):
        return self._companion.server.fds() if self._companion.server is not None else []


class Companion:
    def __init__(self, host, clock, service="mIRC", program_service="Jinglor",
                 program_path="jinglor", environ=None):
        self.host = host
        self.clock = clock
        self.service = service
        self.program_service = program_service
        self.program_path = program_path
        self.environ = os.environ if environ is None else environ
        self.variables = {}
        self.queue = FloodQueue(self._deliver)
        self.requests = RateLimiter(5, 30.0)
        self.sounds = RateLimiter(5, 30.0)
        self.server = None
        self.program = None
        self._pending = collections.deque()
        self._running = False
        self._in_batch = False
        self._later = []           # pokes whose answers may wait for the user
        self._suggestion = None    # the one Suggestion poke that may hold a question open
        self._expected = {}        # (nick, name) lower-case -> time asked
        self._asked = {}           # (nick, name) lower-case -> time asked
        self.identifiers = {
            "me": lambda: self.host.my_nick() or "",
            "jg_allchan": self.channels_text,
        }
        self.aliases = {
            "jg_ddestartup": self._alias_startup,
            "jg_ddeevent": self._alias_ddeevent,
            "jg_setdirincomingdefault": self._alias_set_dir_incoming_default,
            "jg_senddde": self._alias_send_dde,
            "jg_queuedone": self._alias_queuedone,
        }
        self.interpreter = Interpreter(self)
        self._meanwhile = _ServeMeanwhile(self)

    # ---- set-up ---------------------------------------------------------------------------

    def restore(self, stored):
        for name, value in stored.items():
            if name.lower() in SYNC_VARIABLES:
                self.variables[name.lower()] = value
        if self.variables.get("jg_dirincoming"):
            self.host.incoming_dir_changed(self.variables["jg_dirincoming"])

    def start_server(self):
        """Registers our DDE service; returns None or the error text."""
        self.stop_server()
        try:
            self.server = ddewire.DdeServer(self.service, self._on_dde, self.environ)
        except ddewire.DdeError as e:
            self.server = None
            return str(e)
        return None

    def stop_server(self):
        if self.server is not None:
            self.server.close()
            self.server = None

    def set_service(self, service):
        self.service = service
        return self.start_server()

    # ---- the server side: command lines from the program ---------------------------------

    def _on_dde(self, topic, kind, item, data):
        if kind == ddewire.REQUEST:
            return None
        if topic.lower() != b"command":
            return False
        self.capture(data.decode("utf-8", "surrogateescape"))
        return True

    def capture(self, line):
        """Takes one line from the program. A batch is read and removed at once: the program
        writes the next one as soon as this hand-over is acknowledged."""
        body = line.lstrip("/")
        word, args = mirctext.take_word(body)
        if word.lower() == "jg_ddeevent":
            lines = self._take_batch(args)
            if lines is not None:
                self._pending.append(("batch", lines))
            return
        self._pending.append(("line", line))

    def _take_batch(self, path):
        path = path.strip()
        # Only the program's own batch file: a hand-over must not make us read, run or
        # delete any other file.
        if not path.startswith("/") or os.path.basename(path).lower() != BATCH_NAME:
            self.host.echo(None, "Jinglor: refused to run %s" % mirctext.strip_codes(path)[:200])
            return None
        try:
            # Non-blocking, so a FIFO put in its place cannot hang the IRC client; it is then
            # refused as no regular file.
            fd = os.open(path, os.O_RDONLY | os.O_NOFOLLOW | os.O_CLOEXEC | os.O_NONBLOCK)
        except OSError as e:
            self.host.echo(None, "Jinglor: cannot read %s: %s" % (path, e.strerror))
            return None
        try:
            st = os.fstat(fd)
            if not stat.S_ISREG(st.st_mode) or st.st_uid != os.geteuid():
                self.host.echo(None, "Jinglor: refused to run %s" % path)
                return None
            data = os.read(fd, MAX_BATCH_BYTES + 1)
        finally:
            os.close(fd)
        if len(data) > MAX_BATCH_BYTES:
            self.host.echo(None, "Jinglor: %s is too large to run" % path)
            return None
        try:
            os.unlink(path)
        except OSError:
            pass
        text = data.decode("utf-8", "surrogateescape")
        return [l[:-1] if l.endswith("\r") else l for l in text.split("\n")]

    def run_pending(self):
        if self._running:
            return
        self._running = True
        try:
            while self._pending:
                what, payload = self._pending.popleft()
                if what == "batch":
                    self._in_batch = True
                    try:
                        for line in payload:
                            self._run_line(line)
                    finally:
                        self._in_batch = False
                else:
                    self._run_line(payload)
        finally:
            self._running = False

    def _run_line(self, line):
        # One line that trips over something (a folder that vanished, a full disk) must not
        # cost the rest of its batch.
        try:
            self.interpreter.run(line)
        except Exception as e:  # noqa: BLE001 - reported, and the batch goes on
            self.host.echo(None, "Jinglor: a command line failed: %s" % e)

    # ---- interpreter context --------------------------------------------------------------

    def channels_text(self):
        return ",".join(self.host.channels())

    def echo(self, window, text):
        self.host.echo(window, text)

    def set_variable(self, name, value):
        self.variables[name] = value
        if name in SYNC_VARIABLES:
            self.host.store(name, value)
            if name == "jg_dirincoming":
                self.host.incoming_dir_changed(value)

    def unset_variable(self, name):
        self.variables.pop(name, None)
        if name in SYNC_VARIABLES:
            self.host.store(name, None)

    def send_irc(self, line, target=None, text=None):
        if text is not None and target is not None:
            m = _AUTO_REQUEST.match(mirctext.strip_codes(text).strip())
            if m and m.group(1).lower() == target.lower():
                self._expect(target, m.group(2))
        self._queue_line(line)

    def line_limit(self):
        nick = len((self.host.my_nick() or "").encode("utf-8", "surrogateescape"))
        longest = self.host.nick_length()
        return line_limit(max(longest or DEFAULT_NICK_BYTES, nick))

    def _queue_line(self, line):
        # Cut here, before the queue: a line the client split on its way out would be two or
        # three messages on the wire for one the queue counted.
        self.queue.put(("irc", fit_line(line, self.line_limit())), self.clock())

    def _deliver(self, item):
        if item[0] == "irc":
            self.host.send_irc(item[1])
        else:
            self.host.dcc_send(item[1], item[2])

    def _notice(self, nick, text):
        self._queue_line(irc_line("NOTICE", nick, text))

    # ---- aliases --------------------------------------------------------------------------

    def _alias_startup(self, args):
        version = self.variables.get("jg_version", "")
        self.host.echo(None, "*** Jinglor 98 %s is connected." % version if version
                       else "*** Jinglor 98 is connected.")

    def _alias_ddeevent(self, args):
        if self._in_batch:
            self.host.echo(None, "Jinglor: a batch cannot hand over another batch")
            return
        lines = self._take_batch(args)
        if lines is not None:
            self._pending.appendleft(("batch", lines))
            if not self._running:
                self.run_pending()

    def _alias_set_dir_incoming_default(self, args):
        folder = download_dir(self.environ) + "/jinglor-incoming/"
        try:
            os.makedirs(folder, 0o700, exist_ok=True)
        except OSError as e:
            self.host.echo(None, "Jinglor: cannot create %s: %s" % (folder, e.strerror))
            return
        count = len(folder.encode("utf-8", "surrogateescape"))
        data = "%d %s" % (count, folder)
        if not self._fits(data):
            self.host.echo(None, "Jinglor: the folder name %s is too long to send; set an "
                           "Incoming Directory in Jinglor's Options" % folder)
            return
        # Answered at once, and before the "/jg_sendDDE UpdateOptions" that follows it in the
        # batch asks for the options again: they must carry the new folder.
        if not self.poke("SetDirIncoming", data):
            self.host.echo(None, "Jinglor: could not send the Incoming Directory to Jinglor")

    def _alias_send_dde(self, args):
        topic, data = mirctext.take_word(args)
        if topic:
            self.poke_later(topic, data)

    def _alias_queuedone(self, args):
        window = args.strip()
        window = None if not window or window.lower() == "-a" else window
        queued = self.variables.get("jg_queuetemp", "").strip().lstrip(",").strip()
        self.unset_variable("jg_queuetemp")
        if queued:
            self.host.echo(window, "\x0312*** Jinglor queued:\x03 %s" % queued)

    # ---- talking to the program -----------------------------------------------------------

    def _serve_meanwhile(self):
        if self.server is not None:
            self.server.poll(0)

    @staticmethod
    def _fits(data):
        return len(data.encode("utf-8", "surrogateescape")) <= ddewire.POKE_TEXT_LIMIT

    def request(self, topic, item):
        """The program's reply as text; None for no data or no program."""
        try:
            with ddewire.Conversation(self.program_service, topic, 2.0, self._meanwhile,
                                      self.environ) as c:
                reply = c.request(item.encode("utf-8", "surrogateescape"))
        except ddewire.DdeError:
            return None
        return None if reply is None else reply.decode("utf-8", "surrogateescape")

    def running(self):
        try:
            with ddewire.Conversation(self.program_service, "version", 2.0, self._meanwhile,
                                      self.environ) as c:
                return c.request(b"x") is not None
        except ddewire.DdeError:
            return False

    def poke(self, topic, data):
        try:
            with ddewire.Conversation(self.program_service, topic, 2.0, self._meanwhile,
                                      self.environ) as c:
                return c.poke(data.encode("utf-8", "surrogateescape"))
        except ddewire.DdeError:
            return False

    def poke_later(self, topic, data):
        """Sends a poke without waiting: its answer may wait for a question on the user's
        screen, and the IRC client must not freeze meanwhile. Returns the conversation."""
        try:
            c = ddewire.Conversation(self.program_service, topic, 3600.0, None, self.environ)
            c.send_poke_only(data.encode("utf-8", "surrogateescape"))
        except ddewire.DdeError:
            return None
        self._later.append(c)
        return c

    # ---- IRC events -----------------------------------------------------------------------

    def on_message(self, nick, target, text, notice=False):
        """A PRIVMSG (or NOTICE) from `nick` to `target` (a channel or our nickname)."""
        me = self.host.my_nick() or ""
        if not nick or nick.lower() == me.lower():
            return
        in_channel = target[:1] in "#&+!"
        if text.startswith(mirctext.CTCP):
            body = text[1:]
            if body.endswith(mirctext.CTCP):
                body = body[:-1]
            word, args = mirctext.take_word(body)
            word = word.upper()
            if notice:
                if word == CTCP_USERINFO:
                    self._on_info_reply(nick, args)
            elif word == "SOUND":
                self._on_sound(nick, args)
            elif word == CTCP_USERINFO:
                self._on_info_request(nick, args)
            elif word == CTCP_SUGGESTION:
                self._on_suggestion(nick, args)
            return
        if notice:
            return
        plain = mirctext.strip_codes(text).strip()
        if not plain.startswith("!"):
            return
        word, rest = mirctext.take_word(plain[1:])
        if word.lower() == "request" and in_channel:
            self._on_request(nick, rest.strip())
        elif me and word.lower() == me.lower():
            if rest.endswith(AUTO_REQUEST_TAG):
                rest = rest[:-len(AUTO_REQUEST_TAG)]
            self._on_file_wanted(nick, rest.strip())

    def _allowed(self, nick):
        verdict = self.requests.check(nick, self.clock())
        if verdict == "warn":
            self._notice(nick, "(Jinglor) Too many requests: please wait half a minute.")
        return verdict == "allow"

    def _on_request(self, nick, name):
        if not truthy(self.variables.get("jg_acceptreq")):
            return
        if not name or not self._allowed(nick):
            return
        data = "%s %s" % (self.service, name)
        if not mirctext.safe_file_name(name) or not self._fits(data):
            self._notice(nick, "(Jinglor) I don't have %s!" % mirctext.shown(name))
            return
        if self.request("reqInfo", with_del(name)) == "":
            self._notice(nick, "(Jinglor) I don't have %s!" % mirctext.shown(name))
            return
        ahead = self.request("QueueSize", "x")
        if ahead is None:
            return  # the program is not running
        if not self.poke("queue", data):
            return
        self.poke("queueDone", self.service)
        self._notice(nick, ahead if ahead else "(Jinglor) %s is queued." % mirctext.shown(name))

    def _on_file_wanted(self, nick, name):
        # Nothing is said to a user who asks for what we do not have (or may not send).
        if not mirctext.safe_file_name(name) or not self._allowed(nick):
            return
        path = self.request("getPath", with_del(name))
        if not path or not path.startswith("/"):
            return
        if os.path.basename(path).lower() != name.lower() or not os.path.isfile(path):
            return
        self.queue.put(("dcc", nick, path), self.clock())

    def _on_sound(self, nick, name):
        name = name.strip()
        if not name or self.sounds.check(nick, self.clock()) != "allow":
            return
        data = "%s %s %s" % (self.service, nick, name)
        if mirctext.safe_file_name(name) and self._fits(data):
            self.poke("CTCPSound", data)

    def _on_info_request(self, nick, name):
        name = name.strip()
        if not mirctext.safe_file_name(name) or not self._allowed(nick):
            return
        data = "%s %s %s %s" % (self.service, nick, with_del(name), with_del(name))
        if self._fits(data):
            self.poke("UserInfoReq", data)

    def _on_info_reply(self, nick, line):
        name = line.split(" \\ ")[0].strip().lower()
        key = (nick.lower(), name)
        asked = self._asked.pop(key, None)
        if asked is None or self.clock() - asked > ASKED_SECONDS:
            return  # answers nobody asked for are not shown to the user
        self._offer_suggestion(nick, line)

    def _on_suggestion(self, nick, line):
        if not self._allowed(nick):
            return
        self._offer_suggestion(nick, line)

    def _offer_suggestion(self, nick, line):
        line = mirctext.one_line(line).strip()
        data = fit_info_line("%s %s " % (self.service, nick), line)
        if data is None:
            return
        # One question on the user's screen at a time; more are not stacked up.
        if self._suggestion is not None and not self._suggestion.answered():
            return
        self._suggestion = self.poke_later("Suggestion", data)

    def _expect(self, nick, name):
        self._expected[(nick.lower(), name.lower())] = self.clock()
        self.host.expect_files_from(sorted({n for n, _ in self._expected}))

    def on_file_received(self, nick, local_path, name):
        """A DCC receive ended whole. A file asked for by auto-request, and any other song file
        the user took in, moves into the Incoming Directory, where the Playlist Editor finds
        it; returns its new path, or None (not a song, no folder, a file of that name there)."""
        base = os.path.basename(name)
        if not mirctext.safe_file_name(base):
            return None
        key = (nick.lower(), base.lower())
        awaited = key in self._expected
        if not awaited and os.path.splitext(base)[1].lower() not in SONG_EXTENSIONS:
            return None
        folder = self.variables.get("jg_dirincoming", "")
        if not folder.startswith("/") or not os.path.isdir(folder):
            return None
        if awaited:
            del self._expected[key]
            self.host.expect_files_from(sorted({n for n, _ in self._expected}))
        target = os.path.join(folder, base)
        if os.path.abspath(local_path) == os.path.abspath(target):
            return target
        if os.path.lexists(target):
            return None  # never over a file the user has
        try:
            shutil.move(local_path, target)
        except OSError:
            return None
        return target

    # ---- user commands --------------------------------------------------------------------

    HELP = ("/jinglor start | quit | play [file] | stop | queue | status | "
            "askinfo <nick> <file> | suggest <nick> <file> | service")

    def command(self, args):
        """The user's /jinglor command; returns lines to show."""
        word, rest = mirctext.take_word(args.strip())
        word = word.lower()
        rest = rest.strip()
        if word == "start":
            return [self.start_program()]
        if word == "quit":
            return [self.quit_program()]
        if word == "play":
            if rest and not self._fits(rest):
                return ["Jinglor: that file name is too long"]
            return ["Jinglor: playing" if self.poke_later("jinglor", rest or "NULL")
                    else "Jinglor is not running"]
        if word == "stop":
            return ["Jinglor: stopped" if self.poke("stop", "x") else "Jinglor is not running"]
        if word in ("queue", "status"):
            activity = self.request("activity", "x")
            if activity is None:
                return ["Jinglor is not running"]
            lines = ["Jinglor: %s" % activity]
            if word == "queue":
                size = self.request("QueueSize", "x") or ""
                m = _QUEUE_SIZE.match(size)
                count = int(m.group(1)) if m else 0
                following = self.request("nextinqueue", "x") or ""
                lines.append("Queue: %d %s%s" % (count, "file" if count == 1 else "files",
                                                ", next: %s" % following if following else ""))
            return lines
        if word == "askinfo":
            nick, name = mirctext.take_word(rest)
            if not nick or not mirctext.safe_file_name(name):
                return [self.HELP]
            self._asked[(nick.lower(), name.lower())] = self.clock()
            self._queue_line(irc_line("PRIVMSG", nick, name, ctcp=CTCP_USERINFO))
            return ["Jinglor: asked %s about %s" % (nick, name)]
        if word == "suggest":
            nick, name = mirctext.take_word(rest)
            if not nick or not mirctext.safe_file_name(name):
                return [self.HELP]
            line = self.request("reqInfoJGL", with_del(name))
            if not line:
                return ["Jinglor: you have no %s" % name]
            self._queue_line(irc_line("PRIVMSG", nick, line, ctcp=CTCP_SUGGESTION))
            return ["Jinglor: sent your information about %s to %s" % (name, nick)]
        if word == "service":
            return ["Jinglor: this companion answers as the DDE service %s" % self.service]
        return [self.HELP]

    def start_program(self):
        if self.running():
            return "Jinglor is running already"
        # An absolute path: Jinglor finds its program folder from the path it was started as.
        program = shutil.which(self.program_path, path=self.environ.get("PATH"))
        if program is None:
            return "Jinglor: cannot find %s" % self.program_path
        try:
            self.program = subprocess.Popen(
                [os.path.abspath(program), self.service], stdin=subprocess.DEVNULL,
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True,
                env=dict(self.environ))
        except OSError as e:
            return "Jinglor: cannot start %s: %s" % (self.program_path, e.strerror)
        return "Jinglor: starting %s (process %d)" % (os.path.abspath(program), self.program.pid)

    def quit_program(self):
        if self.program is None or self.program.poll() is not None:
            return "Jinglor: only a program started with /jinglor start can be ended here"
        self.program.terminate()
        return "Jinglor: asked the program to end"

    # ---- time -----------------------------------------------------------------------------

    def tick(self):
        now = self.clock()
        self._serve_meanwhile()
        self.run_pending()
        self.queue.pump(now)
        for c in list(self._later):
            if c.answered():
                c.close()
                self._later.remove(c)
        if self._suggestion is not None and self._suggestion not in self._later:
            self._suggestion = None
        stale = [k for k, t in self._expected.items() if now - t > EXPECT_SECONDS]
        for k in stale:
            del self._expected[k]
        if stale:
            self.host.expect_files_from(sorted({n for n, _ in self._expected}))
        for k in [k for k, t in self._asked.items() if now - t > ASKED_SECONDS]:
            del self._asked[k]
        self.requests.forget_idle(now)
        self.sounds.forget_idle(now)
        if self.program is not None and self.program.poll() is not None:
            self.program = None

    def shutdown(self):
        for c in self._later:
            c.close()
        self._later = []
        self.stop_server()
