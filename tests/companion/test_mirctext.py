# Evaluation of "//" lines, the formatting codes of IRC text and the bare-file-name rule.
import pytest

from jinglor_companion import mirctext

IDS = {"me": lambda: "jukebox", "jg_allchan": lambda: "#a,#b"}


@pytest.mark.parametrize("text, variables, expected", [
    ("! $+ $me tune.mid", {}, "!jukebox tune.mid"),
    ("$true $false $TRUE", {}, "$true $false $true"),
    ("% $+ jg_queuetemp %jg_queuetemp $+ , a.mid", {}, "%jg_queuetemp , a.mid"),
    ("% $+ jg_queuetemp %jg_queuetemp $+ , b.mid", {"jg_queuetemp": ", a.mid"},
     "%jg_queuetemp , a.mid, b.mid"),
    ("$jg_allchan :x", {}, "#a,#b :x"),
    # What the program writes for a "$" or "%" typed by another user shows as typed...
    ("cost $+ $chr(36) $+ me", {}, "cost$me"),
    ("$chr(37) $+ jg_acceptreq", {"jg_acceptreq": "$true"}, "%jg_acceptreq"),
    # ...and a variable's value is never evaluated again, whatever it holds.
    ("%v", {"v": "$me %v $chr(36)"}, "$me %v $chr(36)"),
    ("$unknown x $null y", {}, "x y"),
    ("a  b", {}, "a b"),
    ("$chr(10) $+ x $+ $chr(13)", {}, " x "),
    ("$+ lonely $+", {}, "lonely"),
])
def test_evaluate(text, variables, expected):
    assert mirctext.evaluate(text, IDS, variables) == expected


@pytest.mark.parametrize("text, expected", [
    ("\x0312Jinglor 98:\x03 x", "Jinglor 98: x"),
    ("\x034,12red\x03 \x02bold\x02 \x1fu\x1f \x0fplain", "red bold u plain"),
    ("!me song.mid \x0312(Jinglor Auto-Request)\x03", "!me song.mid (Jinglor Auto-Request)"),
    ("\x03100 files", "0 files"),
])
def test_strip_codes(text, expected):
    assert mirctext.strip_codes(text) == expected


@pytest.mark.parametrize("name, ok", [
    ("tune.mid", True),
    ("my song.mid", True),
    ("Ünïcode.mod", True),
    ("", False),
    ("../etc/passwd", False),
    ("..", False),
    ("a..b.mid", False),
    ("dir/tune.mid", False),
    ("/etc/passwd", False),
    ("c:\\win\\x.mid", False),
    ("x\r\nQUIT.mid", False),
    ("x\x7fy.mid", False),
    ("x" * 256, False),
])
def test_safe_file_name(name, ok):
    assert mirctext.safe_file_name(name) is ok


@pytest.mark.parametrize("text, word, rest", [
    ("mIRC bob tune.mid", "mIRC", "bob tune.mid"),
    ("single", "single", ""),
    ("  two", "", " two"),
])
def test_take_word(text, word, rest):
    assert mirctext.take_word(text) == (word, rest)
