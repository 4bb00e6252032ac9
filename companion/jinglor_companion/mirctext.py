"""Text rules of the mIRC command lines the program sends, and of IRC text from other users.

Evaluation is one pass from left to right over blank-separated words: an identifier or a
variable is replaced by its value and that value is never looked at again, so text that came
from outside (a variable's value, a `$chr(36)` the program wrote for a "$" typed by another
user) can only ever be shown, never run.
"""

import re

CTCP = "\x01"
DEL = "\x7f"

_CODES = re.compile("\x03(?:\\d{1,2}(?:,\\d{1,2})?)?|[\x02\x0f\x16\x1d\x1f\x1e\x11]")
_CHR = re.compile(r"^\$chr\((\d{1,3})\)$", re.IGNORECASE)
_VARIABLE = re.compile(r"^%[A-Za-z0-9_.]+$")


def take_word(text):
    """(word, rest): the text before the first blank and what follows that blank."""
    blank = text.find(" ")
    if blank < 0:
        return text, ""
    return text[:blank], text[blank + 1:]


def strip_codes(text):
    """IRC text without mIRC's colour, bold, underline, italic and reverse codes."""
    return _CODES.sub("", text)


def one_line(text):
    """Text that cannot end an IRC protocol line early: CR, LF and NUL become blanks."""
    return text.replace("\r", " ").replace("\n", " ").replace("\0", " ")


def shown(text):
    """Another user's text as it may stand inside a reply of ours: no colour or format codes
    and no control bytes, so an echoed "\x01VERSION\x01" cannot make our notice a CTCP."""
    return "".join(c for c in strip_codes(text) if ord(c) >= 32 and c != DEL)


def evaluate(text, identifiers, variables):
    """The text with its identifiers and variables replaced, in one pass.

    `identifiers` maps lower-case names ("me", "jg_allchan", ...) to functions of no
    arguments; `variables` maps names without "%" to values. `$+` joins its neighbours.
    Unknown identifiers and unset variables give the empty text, and empty words drop out
    (so blanks do not pile up), as in mIRC.
    """
    out = []
    join_next = False
    for word in text.split(" "):
        if word == "$+":
            join_next = True
            continue
        value = _evaluate_word(word, identifiers, variables)
        if join_next and out:
            out[-1] += value
        else:
            out.append(value)
        join_next = False
    return " ".join(w for w in out if w)


def _evaluate_word(word, identifiers, variables):
    if len(word) > 1 and word[0] == "$":
        m = _CHR.match(word)
        if m:
            n = int(m.group(1))
            # A line break or NUL made by evaluation would still be one command's text, but
            # it must never reach IRC as a second protocol line.
            return " " if n in (0, 10, 13) or n > 255 else chr(n)
        name = word[1:].lower()
        if name in ("true", "false"):
            return word.lower()
        if name == "null":
            return ""
        fn = identifiers.get(name)
        return fn() if fn else ""
    if _VARIABLE.match(word):
        return variables.get(word[1:].lower(), "")
    return word


def safe_file_name(name):
    """True for a bare file name another user may ask for: no folder, no "..", no control."""
    if not name or len(name.encode("utf-8", "surrogateescape")) > 255:
        return False
    if "/" in name or "\\" in name or ".." in name:
        return False
    return all(ord(c) >= 32 and c != DEL for c in name)
