# The companion between IRC and a program that answers over real sockets: requests, file
# requests, sounds, batches, user information, the flood rules and hostile input.
import os
import stat
import threading
import time

import pytest

from jinglor_companion import ddewire
from jinglor_companion.companion import Companion, fit_info_line, download_dir

TUNE_INFO = "Tune (Me) -> 35 bytes (00:03) <-"


def ahead_text(n):
    return "-- I have %d %s ahead of your request." % (n, "file" if n == 1 else "files")


def accepting(companion):
    companion.interpreter.run("/set % $+ jg_acceptreq $true")


def wait_until(cond, seconds=5.0):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if cond():
            return True
        time.sleep(0.01)
    return False


# ---- "!request <file>" -------------------------------------------------------------------

def test_typical_request_queues_answers_and_reports(companion, host, program, tmp_path, environ):
    accepting(companion)
    batch = tmp_path / "prog" / "jgt_out.tmp"
    batch.parent.mkdir()
    queued = []
    program.replies[("reqInfo", "tune.mid")] = TUNE_INFO
    program.replies[("QueueSize", "x")] = lambda item: ahead_text(2) if not queued else ahead_text(3)

    def on_poke(topic, data):
        # As the program does: a log line per queued file, and the hand-over on queueDone,
        # sent while the companion is still waiting for this poke's answer.
        if topic == "queue":
            queued.append(data)
            with open(batch, "ab") as f:
                f.write(b"//set % $+ jg_queuetemp %jg_queuetemp $+ , " + data.split(" ", 1)[1].encode() + b"\r\n")
        if topic == "queueDone":
            with open(batch, "ab") as f:
                f.write(b"//jg_queuedone -a")
            with ddewire.Conversation(data, "command", 0.5, environ=environ) as c:
                c.poke(("//jg_ddeevent %s" % batch).encode())
    program.on_poke = on_poke

    companion.on_message("bob", "#music", "!request tune.mid")
    assert [e for e in program.log if e[1] != "command"] == [
        ("request", "reqInfo", "tune.mid"), ("request", "QueueSize", "x"),
        ("poke", "queue", "mIRC tune.mid"), ("poke", "queueDone", "mIRC")]
    assert host.sent == ["NOTICE bob :" + ahead_text(2)]
    # The batch was taken and removed at once; its lines run on the next tick.
    assert not batch.exists()
    companion.tick()
    assert host.echoes == [(None, "\x0312*** Jinglor queued:\x03 tune.mid")]
    assert "jg_queuetemp" not in companion.variables


@pytest.mark.parametrize("setup, message, transactions, answer", [
    # Requests are honoured only while the program says so.
    ("/set % $+ jg_acceptreq $false", ("#music", "!request tune.mid"), [], []),
    ("", ("#music", "!request tune.mid"), [], []),
    ("/set % $+ jg_acceptreq $true", ("me", "!request tune.mid"), [], []),   # only in a channel
    ("/set % $+ jg_acceptreq $true", ("#music", "!request absent.mid"),
     [("request", "reqInfo", "absent.mid")], ["NOTICE bob :(Jinglor) I don't have absent.mid!"]),
    ("/set % $+ jg_acceptreq $true", ("#music", "\x02!REQUEST\x02 my song.mid "),
     [("request", "reqInfo", "my\x7fsong.mid"), ("request", "QueueSize", "x"),
      ("poke", "queue", "mIRC my song.mid"), ("poke", "queueDone", "mIRC")],
     ["NOTICE bob :-- Coming right up!"]),
    # A name the program would cut at its 100-byte limit could queue another file.
    ("/set % $+ jg_acceptreq $true", ("#music", "!request " + "x" * 95 + ".mid"), [],
     ["NOTICE bob :(Jinglor) I don't have " + "x" * 95 + ".mid!"]),
    ("/set % $+ jg_acceptreq 1", ("#music", "!request ../../etc/passwd"), [],
     ["NOTICE bob :(Jinglor) I don't have ../../etc/passwd!"]),
    # Control bytes of the asked name are not echoed: a CTCP inside our notice would make the
    # requester's client answer it, and a bell or colour would be ours to answer for.
    ("/set % $+ jg_acceptreq 1", ("#music", "!request \x01VERSION\x01"), [],
     ["NOTICE bob :(Jinglor) I don't have VERSION!"]),
    ("/set % $+ jg_acceptreq 1", ("#music", "!request a\x07b\x1bc\x7fd\x16.mid"), [],
     ["NOTICE bob :(Jinglor) I don't have abcd.mid!"]),
])
def test_request_cases(companion, host, program, setup, message, transactions, answer):
    if setup:
        companion.interpreter.run(setup)
    program.replies[("reqInfo", "tune.mid")] = TUNE_INFO
    program.replies[("reqInfo", "my\x7fsong.mid")] = "My Song"
    program.replies[("reqInfo", "absent.mid")] = ""
    program.replies[("QueueSize", "x")] = "-- Coming right up!"
    companion.on_message("bob", *message)
    assert program.log == transactions
    assert host.sent == answer


@pytest.mark.parametrize("nicklen, nick, limit", [
    (None, "me", 402), (9, "jukebox", 423), (30, "me", 402), (50, "me", 382),
    (None, "n" * 50, 382),   # a client that knows no NICKLEN: a longer nickname itself counts
])
def test_every_line_is_one_message_once_relayed(companion, host, program, nicklen, nick, limit):
    """A refusal naming a 440-byte file and an announcement of a long title, each one protocol
    line that the server relays whole (512 bytes with its prefix) and the client never splits."""
    host.nick_length = lambda: nicklen
    host.nick = nick
    assert companion.line_limit() == limit
    accepting(companion)
    companion.on_message("bob", "#music", "!request " + "é" * 220 + ".mid")
    companion.interpreter.run("//msg #music \x0312Jinglor 98:\x03 " + "Title " * 90 + "<-")
    companion.interpreter.run("/raw -q privmsg #music :\x01SOUND " + "s" * 500 + ".mid\x01")
    companion.tick()
    assert len(host.sent) == 3
    for line in host.sent:
        data = line.encode()
        assert len(data) <= limit, len(data)
        assert len(b":" + b"n" * max(nicklen or 30, len(nick)) + b"!~" + b"u" * 10 + b"@" +
                   b"h" * 63 + b" " + data + b"\r\n") <= 512
        data.decode()   # cut on a character boundary
    assert host.sent[0].startswith("NOTICE bob :(Jinglor) I don't have éé")
    assert len(host.sent[1].encode()) > limit - 4   # cut, not dropped
    assert host.sent[2].startswith("PRIVMSG #music :\x01SOUND sss") and host.sent[2].endswith("s\x01")


def test_request_while_inactive_confirms_in_words_of_our_own(companion, host, program):
    accepting(companion)
    program.replies[("reqInfo", "tune.mid")] = TUNE_INFO
    program.replies[("QueueSize", "x")] = ""
    companion.on_message("bob", "#music", "!request tune.mid")
    assert host.sent == ["NOTICE bob :(Jinglor) tune.mid is queued."]


def test_hostile_requesters_run_nothing(companion, host, program):
    accepting(companion)
    program.replies[("reqInfo", "*")] = "some info"
    program.replies[("QueueSize", "x")] = "-- Coming right up!"
    for nick, name in [("bob", "a | quit.mid"), ("carol", "$me %jg_acceptreq.mid"),
                       ("dave", "x\r\nQUIT :bye.mid"), ("eve", "x.mid\x00/raw QUIT")]:
        host.sent.clear()
        companion.on_message(nick, "#music", "!request " + name)
        companion.tick()
        for line in host.sent:
            assert "\r" not in line and "\n" not in line and "\0" not in line
            assert line.startswith("NOTICE %s :" % nick)
    # Outside text reaches the program as data, unchanged and never evaluated.
    queued = program.pokes("queue")
    assert "mIRC a | quit.mid" in queued and "mIRC $me %jg_acceptreq.mid" in queued
    assert all("\r" not in q and "\n" not in q for q in queued)
    assert companion.variables == {"jg_acceptreq": "$true"}


# ---- "!<nick> <file>" ----------------------------------------------------------------------

@pytest.fixture
def music(tmp_path):
    folder = tmp_path / "music"
    folder.mkdir()
    (folder / "tune.mid").write_bytes(b"MThd")
    (folder / "my song.mid").write_bytes(b"MThd")
    return folder


@pytest.mark.parametrize("text, asked, sent", [
    ("!me tune.mid", ["tune.mid"], ["tune.mid"]),
    ("!ME tune.mid", ["tune.mid"], ["tune.mid"]),
    ("!me my song.mid \x0312(Jinglor Auto-Request)\x03", ["my\x7fsong.mid"], ["my song.mid"]),
    ("!me absent.mid", ["absent.mid"], []),          # not ours: nothing at all
    ("!me ../music/tune.mid", [], []),
    ("!me ..", [], []),
    ("!me /etc/passwd", [], []),
    ("!me sub\\tune.mid", [], []),
    ("!me renamed.mid", ["renamed.mid"], []),       # the program's path names another file
    ("!me gone.mid", ["gone.mid"], []),             # not on disk
    ("!someoneelse tune.mid", [], []),
    ("!me", [], []),
])
def test_file_requests(companion, host, program, music, text, asked, sent):
    paths = {"tune.mid": str(music / "tune.mid"), "my\x7fsong.mid": str(music / "my song.mid"),
             "absent.mid": "", "renamed.mid": str(music / "tune.mid"), "gone.mid": str(music / "gone.mid")}
    program.replies[("getPath", "*")] = lambda item: paths.get(item, "")
    companion.on_message("bob", "#music", text)
    companion.tick()
    assert [e[2] for e in program.log if e[1] == "getPath"] == asked
    assert host.dcc == [("bob", str(music / n)) for n in sent]
    assert host.sent == []


def test_file_requests_in_private_work_too(companion, host, program, music):
    program.replies[("getPath", "tune.mid")] = str(music / "tune.mid")
    companion.on_message("bob", "me", "!me tune.mid")
    companion.tick()
    assert host.dcc == [("bob", str(music / "tune.mid"))]


# ---- sounds, auto-request and received files ----------------------------------------------

@pytest.mark.parametrize("text, pokes", [
    ("\x01SOUND tune.mid\x01", ["mIRC bob tune.mid"]),
    ("\x01SOUND my song.mid\x01", ["mIRC bob my song.mid"]),
    ("\x01SOUND ../../etc/x.mid\x01", []),
    ("\x01SOUND\x01", []),
    ("\x01SOUND " + "y" * 100 + ".mid\x01", []),
    ("SOUND tune.mid", []),
])
def test_sounds_from_others(companion, program, text, pokes):
    companion.on_message("bob", "#music", text)
    assert program.pokes("CTCPSound") == pokes


def test_sounds_are_limited_per_user_and_ours_ignored(companion, program):
    for i in range(8):
        companion.on_message("bob", "#music", "\x01SOUND s%d.mid\x01" % i)
    companion.on_message("me", "#music", "\x01SOUND mine.mid\x01")
    companion.on_message("carol", "#music", "\x01SOUND c.mid\x01")
    assert program.pokes("CTCPSound") == ["mIRC bob s%d.mid" % i for i in range(5)] + ["mIRC carol c.mid"]


def test_auto_request_is_awaited_and_lands_in_the_incoming_directory(companion, host, tmp_path):
    incoming = tmp_path / "incoming"
    incoming.mkdir()
    downloads = tmp_path / "downloads"
    downloads.mkdir()
    companion.interpreter.run("/set %% $+ jg_dirincoming %s/" % incoming)
    assert host.incoming == "%s/" % incoming
    companion.interpreter.run("/.msg bob !bob wanted.mid \x0312(Jinglor Auto-Request)\x03")
    companion.interpreter.run("/.msg carol !bob other.mid \x0312(Jinglor Auto-Request)\x03")
    assert host.sent[0] == "PRIVMSG bob :!bob wanted.mid \x0312(Jinglor Auto-Request)\x03"
    assert host.expected == ["bob"]
    # Files nobody asked for that are no songs stay where the IRC client put them.
    for nick, name in [("carol", "wanted.txt"), ("bob", "notes.pdf"), ("bob", "wanted.mid.sh"), ("bob", "a..mid")]:
        (downloads / name).write_bytes(b"x")
        assert companion.on_file_received(nick, str(downloads / name), name) is None
        assert (downloads / name).exists()
    # A song the user took in by hand goes to the Incoming Directory too.
    (downloads / "Gift.MOD").write_bytes(b"mod")
    assert companion.on_file_received("carol", str(downloads / "Gift.MOD"), "Gift.MOD") == str(incoming / "Gift.MOD")
    assert host.expected == ["bob"]
    (downloads / "wanted.mid").write_bytes(b"MThd whole")
    assert companion.on_file_received("BOB", str(downloads / "wanted.mid"), "wanted.mid") == \
        str(incoming / "wanted.mid")
    assert (incoming / "wanted.mid").read_bytes() == b"MThd whole"
    assert host.expected == []
    # Asked again while a file of that name is there already: the file there stays.
    companion.interpreter.run("/.msg bob !bob wanted.mid \x0312(Jinglor Auto-Request)\x03")
    (downloads / "wanted.mid").write_bytes(b"second")
    assert companion.on_file_received("bob", str(downloads / "wanted.mid"), "wanted.mid") is None
    assert (incoming / "wanted.mid").read_bytes() == b"MThd whole"


def test_awaited_files_expire(companion, host, clock):
    companion.interpreter.run("/.msg bob !bob wanted.mid \x0312(Jinglor Auto-Request)\x03")
    assert host.expected == ["bob"]
    clock.advance(599)
    companion.tick()
    assert host.expected == ["bob"]
    clock.advance(2)
    companion.tick()
    assert host.expected == []


# ---- batches -------------------------------------------------------------------------------

def test_announcement_batch_runs_in_order_and_is_removed(companion, host, tmp_path):
    batch = tmp_path / "jgt_out.tmp"
    batch.write_bytes(b"/raw -q privmsg $jg_allchan :\x01SOUND tune.mid\x01\r\n"
                      b"//.msg $jg_allchan \x0312Jinglor 98:\x03 Tune \x0310To get: ! $+ $me tune.mid\x03\r\n"
                      b"/echo -a \x0312*** tune.mid:\x03 Tune\r\n\r\n")
    companion.capture("/jg_ddeevent %s" % batch)
    assert not batch.exists()
    companion.run_pending()
    assert host.sent == ["PRIVMSG #music :\x01SOUND tune.mid\x01",
                         "PRIVMSG #music :\x0312Jinglor 98:\x03 Tune \x0310To get: !me tune.mid\x03"]
    assert host.echoes == [(None, "\x0312*** tune.mid:\x03 Tune")]


def test_option_sync_is_kept_and_asks_for_a_default_incoming_directory(companion, host, program, tmp_path, environ):
    config = tmp_path / "home" / ".config"
    config.mkdir(parents=True)
    (config / "user-dirs.dirs").write_text('XDG_DOWNLOAD_DIR="$HOME/Fetched"\n')
    batch = tmp_path / "jgt_out.tmp"
    batch.write_bytes(b"/set % $+ jg_version v7.17\r\n/set % $+ jg_acceptreq $true\r\n"
                      b"/set % $+ jg_channels #a #b\r\n/jg_setDirIncomingDefault\r\n"
                      b"/jg_sendDDE UpdateOptions mIRC\r\n")
    companion.capture("/jg_DDEevent %s" % batch)
    companion.run_pending()
    folder = str(tmp_path / "home" / "Fetched" / "jinglor-incoming") + "/"
    assert stat.S_IMODE(os.stat(folder).st_mode) == 0o700
    assert wait_until(lambda: len(program.log) == 2)
    assert program.log == [("poke", "SetDirIncoming", "%d %s" % (len(folder), folder)),
                           ("poke", "UpdateOptions", "mIRC")]
    assert host.stored == {"jg_version": "v7.17", "jg_acceptreq": "$true", "jg_channels": "#a #b"}
    # A new companion (the IRC client restarted) starts from what was kept.
    again = Companion(host, lambda: 0.0, environ=environ)
    again.restore(dict(host.stored, unrelated="x"))
    assert again.variables == {"jg_version": "v7.17", "jg_acceptreq": "$true", "jg_channels": "#a #b"}


@pytest.mark.parametrize("make", ["other_name", "symlink", "relative", "nested", "fifo", "too_large"])
def test_only_the_program_batch_is_ever_run_or_removed(companion, host, tmp_path, make):
    victim = tmp_path / "precious.txt"
    victim.write_bytes(b"/.msg #music leaked\r\n")
    if make == "other_name":
        path = str(victim)
    elif make == "symlink":
        path = str(tmp_path / "jgt_out.tmp")
        os.symlink(victim, path)
    elif make == "relative":
        path = "jgt_out.tmp"
    elif make == "fifo":
        path = str(tmp_path / "jgt_out.tmp")
        os.mkfifo(path)
    elif make == "too_large":
        path = str(tmp_path / "jgt_out.tmp")
        with open(path, "wb") as f:
            f.write(b"/.msg #music leaked\r\n" * 60000)
    else:
        inner = tmp_path / "jgt_out.tmp"
        inner.write_bytes(b"/jg_ddeevent %s\r\n" % str(victim).encode())
        outer_dir = tmp_path / "o"
        outer_dir.mkdir()
        outer = outer_dir / "jgt_out.tmp"
        outer.write_bytes(b"/jg_ddeevent %s\r\n" % str(inner).encode())
        path = str(outer)
    companion.capture("/jg_ddeevent %s" % path)
    companion.run_pending()
    assert victim.read_bytes() == b"/.msg #music leaked\r\n"
    assert host.sent == []
    if make in ("fifo", "too_large"):
        assert os.path.exists(path)  # refused, and so left where it was


def test_commands_poked_one_by_one_never_split(companion, host, environ):
    for line in ["/.notice bob a | /.msg #music b", "/.notice bob x\nPRIVMSG #music :y"]:
        with ddewire.Conversation("mIRC", "command", 2.0, environ=environ) as c:
            # The companion's own server answers from this test's thread, as a tick would.
            c._idle = companion.server.poll
            assert c.poke(line.encode())
    companion.run_pending()
    assert host.sent == ["NOTICE bob :a | /.msg #music b", "NOTICE bob :x PRIVMSG #music :y"]


# ---- user information and suggestions -------------------------------------------------------

def test_information_requests_and_answers(companion, host, program):
    companion.on_message("bob", "me", "\x01RU98_USERINFOREQ My Song.MID\x01")
    assert program.pokes("UserInfoReq") == ["mIRC bob My\x7fSong.MID My\x7fSong.MID"]
    # An answer nobody asked for is not put in front of the user.
    companion.on_message("bob", "me", "\x01RU98_USERINFOREQ tune.mid \\ Tune \\ Me \\ 3\x01", notice=True)
    assert program.pokes("Suggestion") == []
    assert companion.command("askinfo bob tune.mid") == ["Jinglor: asked bob about tune.mid"]
    companion.tick()
    assert host.sent == ["PRIVMSG bob :\x01RU98_USERINFOREQ tune.mid\x01"]
    companion.on_message("bob", "me", "\x01RU98_USERINFOREQ tune.mid \\ Tune \\ Me \\ 3\x01", notice=True)
    assert wait_until(lambda: program.pokes("Suggestion") == ["mIRC bob tune.mid \\ Tune \\ Me \\ 3"])


def test_one_suggestion_question_at_a_time(companion, program):
    release = threading.Event()
    program.on_poke = lambda topic, data: release.wait(5) if topic == "Suggestion" else None
    companion.on_message("bob", "me", "\x01RU98_SUGGESTION a.mid \\ A \\ x \\ 10\x01")
    assert wait_until(lambda: len(program.pokes("Suggestion")) == 1)
    companion.on_message("carol", "me", "\x01RU98_SUGGESTION b.mid \\ B \\ y \\ 20\x01")
    release.set()
    assert wait_until(lambda: companion.tick() or not companion._later)
    companion.on_message("carol", "me", "\x01RU98_SUGGESTION b.mid \\ B \\ y \\ 20\x01")
    assert wait_until(lambda: len(program.pokes("Suggestion")) == 2)
    assert program.pokes("Suggestion") == ["mIRC bob a.mid \\ A \\ x \\ 10", "mIRC carol b.mid \\ B \\ y \\ 20"]


def test_suggest_sends_our_information(companion, host, program):
    program.replies[("reqInfoJGL", "tune.mid")] = "tune.mid \\ Tune \\ Me \\ 3"
    program.replies[("reqInfoJGL", "absent.mid")] = ""
    assert companion.command("suggest bob absent.mid") == ["Jinglor: you have no absent.mid"]
    companion.command("suggest bob tune.mid")
    companion.tick()
    assert host.sent == ["PRIVMSG bob :\x01RU98_SUGGESTION tune.mid \\ Tune \\ Me \\ 3\x01"]


@pytest.mark.parametrize("prefix, line, expected", [
    ("mIRC bob ", "a.mid \\ A \\ x \\ 10", "mIRC bob a.mid \\ A \\ x \\ 10"),
    ("mIRC bob ", "a.mid \\ T \\ " + "d" * 120 + " \\ 180", "mIRC bob a.mid \\ T \\ " + "d" * 73 + " \\ 180"),
    ("mIRC bob ", "a.mid \\ " + "t" * 90 + " \\ " + "d" * 90 + " \\ 180",
     "mIRC bob a.mid \\ " + "t" * 74 + " \\  \\ 180"),
    ("mIRC bob ", "x" * 100 + ".mid \\ T \\ D \\ 1", None),
    ("mIRC bob ", "not an info line " * 8, None),
])
def test_info_lines_keep_name_and_length_within_the_poke_limit(prefix, line, expected):
    assert fit_info_line(prefix, line) == expected
    if expected:
        assert len(expected.encode()) <= 100


# ---- the flood rules -------------------------------------------------------------------------

def test_fifty_requests_from_ten_users_are_all_answered_within_the_limits(companion, host, program, clock):
    accepting(companion)
    program.replies[("reqInfo", "*")] = TUNE_INFO
    program.replies[("QueueSize", "x")] = lambda item: ahead_text(len(program.pokes("queue")))
    sent_at = []
    original = host.send_irc
    host.send_irc = lambda line: (sent_at.append(clock()), original(line))
    users = ["user%d" % u for u in range(10)]
    for i in range(5):
        for u in users:
            companion.on_message(u, "#music", "!request song%d.mid" % i)
        clock.advance(0.5)
        companion.tick()
    # A sixth request inside the half minute: one notice, then silence.
    for _ in range(3):
        companion.on_message("user0", "#music", "!request more.mid")
    for _ in range(1200):
        clock.advance(0.1)
        companion.tick()
    assert len(program.pokes("queue")) == 50
    warning = "NOTICE user0 :(Jinglor) Too many requests: please wait half a minute."
    assert host.sent.count(warning) == 1
    host.sent.remove(warning)
    assert len(host.sent) == 50
    assert sorted(l.split(" ")[1] for l in host.sent) == sorted(users * 5)
    assert [l for l in host.sent if "Too many" in l] == []
    for w in (1.0, 10.0, 60.0):
        assert max(sum(1 for u in sent_at if t <= u < t + w) for t in sent_at) <= 5 + w / 2.0 + 1e-6


def test_download_dir_fallbacks(tmp_path):
    env = {"HOME": str(tmp_path)}
    assert download_dir(env) == str(tmp_path / "Downloads")
    (tmp_path / ".config").mkdir()
    (tmp_path / ".config" / "user-dirs.dirs").write_text('# c\nXDG_DOWNLOAD_DIR="/srv/dl/"\n')
    assert download_dir(env) == "/srv/dl"
    (tmp_path / ".config" / "user-dirs.dirs").write_text('XDG_DOWNLOAD_DIR="relative"\n')
    assert download_dir(env) == str(tmp_path / "Downloads")


# ---- the user's commands -------------------------------------------------------------------

@pytest.mark.parametrize("args, pokes", [
    ("play", [("jinglor", "NULL")]),
    ("play tune.mid", [("jinglor", "tune.mid")]),
    ("play my song.mid", [("jinglor", "my song.mid")]),
    ("stop", [("stop", "x")]),
    ("play " + "x" * 120, []),
])
def test_play_and_stop_commands(companion, program, args, pokes):
    companion.command(args)
    assert wait_until(lambda: [(e[1], e[2]) for e in program.log] == pokes or not pokes)
    assert [(e[1], e[2]) for e in program.log] == pokes


def test_queue_command_shows_what_plays_and_what_is_queued(companion, program):
    program.replies.update({("activity", "x"): "Playing: Tune (Me)", ("QueueSize", "x"): ahead_text(3),
                            ("nextinqueue", "x"): "b.mid"})
    assert companion.command("queue") == ["Jinglor: Playing: Tune (Me)", "Queue: 3 files, next: b.mid"]
    program.replies.update({("QueueSize", "x"): "-- Coming right up!", ("nextinqueue", "x"): ""})
    assert companion.command("queue") == ["Jinglor: Playing: Tune (Me)", "Queue: 0 files"]


def test_commands_without_the_program(companion):
    assert companion.command("status") == ["Jinglor is not running"]
    assert companion.command("stop") == ["Jinglor is not running"]
    assert companion.command("nonsense") == [Companion.HELP]


def test_start_runs_the_program_with_the_service_name_and_quit_ends_it(companion, tmp_path, environ):
    record = tmp_path / "argv"
    fake = tmp_path / "bin" / "jinglor"
    fake.parent.mkdir()
    fake.write_text("#!/bin/sh\necho \"$0 $*\" > %s\nexec sleep 60\n" % record)
    fake.chmod(0o755)
    environ["PATH"] = str(fake.parent) + ":" + environ.get("PATH", "")
    companion.program_path = "jinglor"          # found on the PATH, started by its full path
    reply = companion.command("start")[0]
    assert reply.startswith("Jinglor: starting %s (process " % fake), reply
    assert wait_until(lambda: record.exists() and record.read_text() == "%s mIRC\n" % fake)
    assert companion.command("quit") == ["Jinglor: asked the program to end"]
    assert companion.program.wait(5) is not None
    assert companion.command("quit") == ["Jinglor: only a program started with /jinglor start can be ended here"]
    companion.program_path = str(tmp_path / "missing")
    assert companion.command("start") == ["Jinglor: cannot find %s" % (tmp_path / "missing")]


def test_a_failing_line_costs_nothing_but_itself(companion, host, tmp_path, monkeypatch):
    # The default Incoming Directory cannot be made (its parent is a file): the lines after it run.
    home = tmp_path / "home"
    home.mkdir()
    (home / "Downloads").write_text("a file where the folder should be")
    monkeypatch.setitem(companion.environ, "HOME", str(home))
    batch = tmp_path / "jgt_out.tmp"
    batch.write_bytes(b"/jg_setDirIncomingDefault\r\n/set % $+ jg_version v7.17\r\n/.msg #music after\r\n")
    original = companion.interpreter.run

    def exploding(line):
        if line.startswith("/set"):
            raise OSError("disk full")
        return original(line)
    companion.interpreter.run = exploding
    companion.capture("/jg_ddeevent %s" % batch)
    companion.run_pending()
    assert host.sent == ["PRIVMSG #music :after"]
    texts = [t for _, t in host.echoes]
    assert any(t.startswith("Jinglor: cannot create ") for t in texts), texts
    assert "Jinglor: a command line failed: disk full" in texts
