# The command lines the program sends, run against a recording context: what reaches the
# server, what is shown, which variables change, and what outside text can never do.
import pytest

from jinglor_companion.interpreter import Interpreter, irc_line

C, A, B = "\x03", "\x01", "\x02"


class Ctx:
    def __init__(self, channels="#music,#chat"):
        self.sent = []
        self.echoes = []
        self.variables = {}
        self.alias_calls = []
        self.identifiers = {"me": lambda: "jukebox", "jg_allchan": lambda: self._chans}
        self._chans = channels
        self.aliases = {n: (lambda args, n=n: self.alias_calls.append((n, args)))
                        for n in ("jg_ddestartup", "jg_ddeevent", "jg_setdirincomingdefault",
                                  "jg_senddde", "jg_queuedone")}

    def channels_text(self):
        return self._chans

    def send_irc(self, line, target=None, text=None):
        self.sent.append(line)

    def echo(self, window, text):
        self.echoes.append((window, text))

    def set_variable(self, name, value):
        self.variables[name] = value

    def unset_variable(self, name):
        self.variables.pop(name, None)


@pytest.fixture
def ctx():
    return Ctx()


@pytest.mark.parametrize("line, sent", [
    # The announcement: the CTCP line and the message line as the program writes them.
    ("/raw -q privmsg #a,#b :%sSOUND tune.mid%s" % (A, A), ["PRIVMSG #a,#b :\x01SOUND tune.mid\x01"]),
    ("/raw -q privmsg $jg_allchan :%sSOUND tune.mid%s" % (A, A),
     ["PRIVMSG #music,#chat :\x01SOUND tune.mid\x01"]),
    ("//.msg $jg_allchan %s12Jinglor 98:%s Tune (Me) %s10To get: ! $+ $me tune.mid%s" % (C, C, C, C),
     ["PRIVMSG #music,#chat :\x0312Jinglor 98:\x03 Tune (Me) \x0310To get: !jukebox tune.mid\x03"]),
    ("//.msg #a Jinglor 98: Tune To get: ! $+ $me my song.mid",
     ["PRIVMSG #a :Jinglor 98: Tune To get: !jukebox my song.mid"]),
    ("/.msg bob !bob wanted.mid %s12(Jinglor Auto-Request)%s" % (C, C),
     ["PRIVMSG bob :!bob wanted.mid \x0312(Jinglor Auto-Request)\x03"]),
    ("/.notice bob (Jinglor) I don't have gone.mid!", ["NOTICE bob :(Jinglor) I don't have gone.mid!"]),
    ("/.ctcpreply bob RU98_USERINFOREQ Tune.MID \\ Tune \\ Me \\ 3",
     ["NOTICE bob :\x01RU98_USERINFOREQ Tune.MID \\ Tune \\ Me \\ 3\x01"]),
    ("/msg bob hi", ["PRIVMSG bob :hi"]),
    # Outside text in a line with one "/" is not evaluated: it is shown as typed.
    ("/.notice bob (Jinglor) I don't have $me%jg_x.mid!", ["NOTICE bob :(Jinglor) I don't have $me%jg_x.mid!"]),
    # "|" splits nothing, whether the program made it safe or not.
    ("/.notice bob (Jinglor) I don't have a ¦ /quit.mid!", ["NOTICE bob :(Jinglor) I don't have a ¦ /quit.mid!"]),
    ("/.notice bob x | /raw QUIT :bye", ["NOTICE bob :x | /raw QUIT :bye"]),
    # A line break inside a poke is one command's text and never a second protocol line.
    ("/.notice bob one\r\nQUIT :two", ["NOTICE bob :one  QUIT :two"]),
    # What the program wrote for a "$" another user typed, in an evaluated line.
    ("//.msg #a Jinglor 98: cash $+ $chr(36) $+ me To get: ! $+ $me $chr(36) $+ me.mid",
     ["PRIVMSG #a :Jinglor 98: cash$me To get: !jukebox $me.mid"]),
    # No destination: nothing goes out.
    ("/raw -q privmsg $jg_allchan :x", []),
    # Only PRIVMSG and NOTICE: a raw line is no way to send any protocol command.
    ("/raw -q QUIT :bye", []),
    ("/raw JOIN #x", []),
    # A destination that could not be one.
    ("/.msg :bob hi", []),
    ("/.msg bob,,x hi", []),
])
def test_lines_sent(ctx, line, sent):
    if "$jg_allchan :x" in line:
        ctx._chans = ""
    Interpreter(ctx).run(line)
    assert ctx.sent == sent


def test_option_sync_batch_sets_the_variables(ctx):
    interp = Interpreter(ctx)
    for line in ["/set % $+ jg_version v7.17", "/set % $+ jg_acceptreq $true",
                 "/set % $+ jg_play_mods $false", "/set % $+ jg_modplayer /usr/bin/xmp -q",
                 "/set % $+ jg_channels #a #b", "/set % $+ jg_targetwin ",
                 "/set % $+ jg_dirincoming /home/u/in $me/"]:
        assert interp.run(line)
    assert ctx.variables == {"jg_version": "v7.17", "jg_acceptreq": "$true", "jg_play_mods": "$false",
                             "jg_modplayer": "/usr/bin/xmp -q", "jg_channels": "#a #b",
                             "jg_targetwin": "", "jg_dirincoming": "/home/u/in $me/"}
    assert ctx.sent == []


def test_queue_log_lines_grow_the_variable(ctx):
    interp = Interpreter(ctx)
    for name in ["TUNE.MID", "my song.mid", "cash $+ $chr(36) $+ .mid"]:
        interp.run("//set % $+ jg_queuetemp %jg_queuetemp $+ , " + name)
    assert ctx.variables["jg_queuetemp"] == ", TUNE.MID, my song.mid, cash$.mid"
    interp.run("//jg_queuedone -a")
    assert ctx.alias_calls == [("jg_queuedone", "-a")]


@pytest.mark.parametrize("line, alias, args", [
    ("/jg_DDEstartup", "jg_ddestartup", ""),
    ("/jg_DDEevent /p/jgt_out.tmp", "jg_ddeevent", "/p/jgt_out.tmp"),
    ("/jg_ddeevent /p/jgt_out.tmp", "jg_ddeevent", "/p/jgt_out.tmp"),
    # The batch path is handed over as written even in an evaluated line.
    ("//jg_ddeevent /home/$me/%x/jgt_out.tmp", "jg_ddeevent", "/home/$me/%x/jgt_out.tmp"),
    ("/jg_setDirIncomingDefault", "jg_setdirincomingdefault", ""),
    ("/jg_sendDDE UpdateOptions mIRC", "jg_senddde", "UpdateOptions mIRC"),
    ("//jg_queuedone #music", "jg_queuedone", "#music"),
])
def test_aliases_called_without_regard_to_case(ctx, line, alias, args):
    Interpreter(ctx).run(line)
    assert ctx.alias_calls == [(alias, args)]


@pytest.mark.parametrize("line, window, text", [
    ("/echo -a %s12*** tune.mid:%s Tune" % (C, C), None, "\x0312*** tune.mid:\x03 Tune"),
    ("/echo #music hello there", "#music", "hello there"),
    ("/echo -s status text", None, "status text"),
    ("/echo -c #music coloured", "#music", "coloured"),
    ("/echo -a %s4%s*** Jinglor needs your attention!  Please switch windows." % (C, B), None,
     "\x034\x02*** Jinglor needs your attention!  Please switch windows."),
])
def test_echo(ctx, line, window, text):
    Interpreter(ctx).run(line)
    assert ctx.echoes == [(window, text)]
    assert ctx.sent == []


@pytest.mark.parametrize("line", ["/quit bye", "/run rm -rf ~", "//exec $me", "/dcc send bob /etc/passwd",
                                  "/set notavariable x", "/set % $+ a;b x"])
def test_unknown_or_refused_commands_do_nothing(ctx, line):
    Interpreter(ctx).run(line)
    assert ctx.sent == [] and ctx.variables == {} and ctx.alias_calls == []


def test_long_lines_are_cut_on_a_character_boundary():
    line = irc_line("PRIVMSG", "#a", "é" * 400)
    data = line.encode()
    assert len(data) <= 450
    assert line.startswith("PRIVMSG #a :é") and line.endswith("é")
    ctcp = irc_line("NOTICE", "bob", "x" * 600, ctcp="RU98_USERINFOREQ")
    assert len(ctcp.encode()) <= 450 and ctcp.endswith("\x01")
