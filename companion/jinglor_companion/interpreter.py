"""The interpreter of the mIRC command lines the program sends.

Only the subset the program uses is known: /echo, /msg, /notice, /ctcpreply, /raw (privmsg and
notice only), /set and /unset, and the companion's aliases. Every line is exactly one command:
"|" and line breaks inside it split nothing. A line that starts with "//" is evaluated once
(see mirctext.evaluate); a line with one "/" is taken as it stands, apart from the two forms
the program writes there on purpose: "% $+ name" naming a variable in /set, and the whole
word "$jg_allchan" as a destination.
"""

import re

from . import mirctext

MAX_LINE_BYTES = 450  # leaves room for the prefix the server puts before a relayed line
# What the server puts before a line it relays, ":nick!user@host ", at its longest apart from
# the nickname: "!", a user name of up to 10 bytes with a "~" before it, "@", a host name of
# up to 63 bytes, the ":" and the blank. A relayed message is at most 512 bytes with its CR LF.
RELAY_PREFIX_BYTES = 78
DEFAULT_NICK_BYTES = 30
_TARGET = re.compile(r"^[^\s,:\x00-\x1f\x7f][^\s,\x00-\x1f\x7f]{0,63}$")


def _target_list(text):
    """The comma-separated targets of a message, or None when one could not be a target."""
    targets = [t for t in text.split(",")]
    if not targets or any(not _TARGET.match(t) for t in targets):
        return None
    return ",".join(targets)


def _clip(text, limit):
    """At most `limit` bytes of UTF-8, cut on a character boundary."""
    data = text.encode("utf-8", "surrogateescape")
    if len(data) <= limit:
        return text
    return data[:limit].decode("utf-8", "ignore")


def line_limit(nick_bytes=None):
    """The longest line (without CR LF) we may send so that the server relays it whole.

    IRC clients split a longer message themselves (WeeChat at a guess of the same prefix), and
    then one line we queued would leave as two or three: so every line stays within this.
    """
    nick = nick_bytes if nick_bytes and nick_bytes > 0 else DEFAULT_NICK_BYTES
    return min(MAX_LINE_BYTES, 510 - RELAY_PREFIX_BYTES - nick)


def fit_line(line, limit):
    """The protocol line cut to `limit` bytes on a character boundary; a CTCP keeps its end."""
    if len(line.encode("utf-8", "surrogateescape")) <= limit:
        return line
    colon = line.find(" :")
    if colon >= 0 and line[colon + 2:colon + 3] == "\x01" and line.endswith("\x01") and \
            len(line) > colon + 3:
        return _clip(line[:-1], limit - 1) + "\x01"
    return _clip(line, limit)


def irc_line(command, target, text, ctcp=None):
    """One protocol line; outside text can neither end it early nor run past its length."""
    text = mirctext.one_line(text)
    if ctcp is not None:
        line = "%s %s :\x01%s%s\x01" % (command, target, ctcp, " " + text if text else "")
    else:
        line = "%s %s :%s" % (command, target, text)
    return fit_line(line, MAX_LINE_BYTES)


class Interpreter:
    """Runs command lines against a context that offers:

    send_irc(line)             one protocol line, through the flood queue
    echo(window, text)         window None is the active one
    variables                  dict, lower-case names without "%"
    set_variable(name, value)  and unset_variable(name)
    identifiers                dict of lower-case identifier name -> function
    aliases                    dict of lower-case alias name -> function(args text)
    channels_text()            the value of $jg_allchan
    """

    def __init__(self, ctx):
        self.ctx = ctx
        self._commands = {
            "echo": self._echo,
            "msg": self._msg,
            "notice": self._notice,
            "ctcpreply": self._ctcpreply,
            "raw": self._raw,
            "set": self._set,
            "unset": self._unset,
        }

    def run(self, line):
        """Runs one line; returns False for a line it does not know or refuses."""
        line = line.rstrip("\r\n")
        if not line.strip():
            return True
        evaluated = line.startswith("//")
        body = line[2:] if evaluated else line[1:] if line.startswith("/") else line
        word, args = mirctext.take_word(body)
        if evaluated:
            word = mirctext.evaluate(word, self.ctx.identifiers, self.ctx.variables)
        name = word.lower()
        quiet = name.startswith(".")
        name = name.lstrip(".")
        alias = self.ctx.aliases.get(name)
        if alias is not None:
            # An alias is handed its arguments as written: a batch path is a path, and a
            # window name is a name, whatever "$" or "%" they hold.
            alias(args)
            return True
        command = self._commands.get(name)
        if command is None:
            self.ctx.echo(None, "Jinglor: unknown command ignored: /%s" % mirctext.strip_codes(word)[:40])
            return False
        if evaluated:
            args = mirctext.evaluate(args, self.ctx.identifiers, self.ctx.variables)
        return command(args, quiet, evaluated)

    # ---- commands ------------------------------------------------------------------------

    def _destination(self, word):
        if word.lower() == "$jg_allchan":
            word = self.ctx.channels_text()
        if not word:
            return None
        return _target_list(word)

    def _echo(self, args, quiet, evaluated):
        window = None
        first, rest = mirctext.take_word(args)
        if first.startswith("-"):
            # -a is the active window and -s the status window: both are the window in front.
            if "a" not in first.lower() and "s" not in first.lower():
                window, rest = mirctext.take_word(rest)
        else:
            window = first
        self.ctx.echo(window or None, rest)
        return True

    def _send(self, command, args, ctcp_reply=False):
        target, text = mirctext.take_word(args)
        target = self._destination(target)
        if target is None:
            return False
        if ctcp_reply:
            ctcp, text = mirctext.take_word(text)
            if not ctcp:
                return False
            self.ctx.send_irc(irc_line("NOTICE", target, text, ctcp=ctcp), target, text)
        else:
            self.ctx.send_irc(irc_line(command, target, text), target, text)
        return True

    def _msg(self, args, quiet, evaluated):
        return self._send("PRIVMSG", args)

    def _notice(self, args, quiet, evaluated):
        return self._send("NOTICE", args)

    def _ctcpreply(self, args, quiet, evaluated):
        return self._send("NOTICE", args, ctcp_reply=True)

    def _raw(self, args, quiet, evaluated):
        # Only the messages the program sends: a raw line must not become a way to send
        # any protocol command at all.
        first, rest = mirctext.take_word(args)
        while first.startswith("-"):
            first, rest = mirctext.take_word(rest)
        command = first.upper()
        if command not in ("PRIVMSG", "NOTICE"):
            self.ctx.echo(None, "Jinglor: /raw %s refused: only PRIVMSG and NOTICE are sent"
                          % mirctext.strip_codes(first)[:20])
            return False
        target, text = mirctext.take_word(rest)
        if text.startswith(":"):
            text = text[1:]
        target = self._destination(target)
        if target is None:
            return False
        self.ctx.send_irc(irc_line(command, target, text), target, text)
        return True

    def _variable_and_value(self, args):
        if args.startswith("% $+ "):
            name, value = mirctext.take_word(args[5:])
        else:
            name, value = mirctext.take_word(args)
            if not name.startswith("%"):
                return None, None
            name = name[1:]
        if not re.match(r"^[A-Za-z0-9_.]+$", name):
            return None, None
        return name.lower(), value

    def _set(self, args, quiet, evaluated):
        name, value = self._variable_and_value(args)
        if name is None:
            return False
        self.ctx.set_variable(name, value)
        return True

    def _unset(self, args, quiet, evaluated):
        name, _ = self._variable_and_value(args + " ")
        if name is None:
            return False
        self.ctx.unset_variable(name)
        return True
