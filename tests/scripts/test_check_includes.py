"""scripts/check-includes on small trees: which includes point up the layers."""

import importlib.machinery
import importlib.util
import os

import pytest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "scripts", "check-includes")


def load_checker():
    loader = importlib.machinery.SourceFileLoader("check_includes", SCRIPT)
    spec = importlib.util.spec_from_loader("check_includes", loader)
    module = importlib.util.module_from_spec(spec)
    loader.exec_module(module)
    return module


checker = load_checker()

# Headers every case's tree holds, one in each layer.
HEADERS = [
    "ui/main/CWindow.h",
    "app/CCore.h",
    "mirc/CBridge.h",
    "player/CEngine.h",
    "library/CList.h",
    "platform/IFiles.h",
    "platform/posix/CFiles.h",
    "platform/qt/CServer.h",
    "platform/sequencer/CSynth.h",
    "tools/Common.h",
]

CASES = [
    # (including file, include line, fails)
    ("app/CCore.cpp", '#include "mirc/CBridge.h"', False),
    ("app/CCore.cpp", '#include "library/CList.h"', False),
    ("app/CCore.cpp", '#include "platform/IFiles.h"', False),
    ("app/CCore.cpp", '#include "ui/main/CWindow.h"', True),
    ("mirc/CBridge.cpp", '#include "app/CCore.h"', True),
    ("player/CEngine.cpp", '#include "mirc/CBridge.h"', True),
    ("library/CList.cpp", '#include "player/CEngine.h"', True),
    ("library/CList.cpp", '#include "library/CList.h"', False),
    ("library/CList.cpp", '#  include "player/CEngine.h"', True),
    # The core reaches the world through the interfaces only.
    ("library/CList.cpp", '#include "platform/posix/CFiles.h"', True),
    ("app/CCore.cpp", '#include "platform/qt/CServer.h"', True),
    # The interfaces are the bottom.
    ("platform/IFiles.h", '#include "library/CList.h"', True),
    ("platform/IFiles.h", '#include "platform/posix/CFiles.h"', True),
    # Implementations: the interfaces and each other; the POSIX base only the interfaces.
    ("platform/posix/CFiles.cpp", '#include "library/CList.h"', True),
    ("platform/posix/CFiles.cpp", '#include "platform/qt/CServer.h"', True),
    ("platform/qt/CServer.cpp", '#include "platform/posix/CFiles.h"', False),
    ("platform/qt/CServer.cpp", '#include "app/CCore.h"', True),
    ("platform/qt/CServer.cpp", '#include "platform/sequencer/CSynth.h"', False),
    ("platform/posix/CFiles.cpp", '#include "platform/sequencer/CSynth.h"', True),
    ("platform/sequencer/CSynth.cpp", '#include "mirc/CBridge.h"', True),
    ("platform/sequencer/CSynth.cpp", '#include "platform/IFiles.h"', False),
    # A header found beside the including file counts as that folder's.
    ("platform/qt/CServer.cpp", '#include "CServer.h"', False),
    ("library/CList.cpp", '#include "../player/CEngine.h"', True),
    # Not project files: system and generated headers.
    ("library/CList.cpp", '#include <string>', False),
    ("platform/qt/CServer.cpp", '#include "CServer.moc"', False),
    # No Qt, FluidSynth or X11 in the core, the interfaces or the POSIX base.
    ("player/CEngine.cpp", '#include <QString>', True),
    ("platform/IFiles.h", '#include <QtCore/QObject>', True),
    ("platform/posix/CFiles.cpp", '#include <fluidsynth.h>', True),
    ("platform/posix/CFiles.cpp", '#include <sys/stat.h>', False),
    ("platform/qt/CServer.cpp", '#include <QObject>', False),
    # The top may include anything; the tools anything but the windows.
    ("ui/main.cpp", '#include "platform/qt/CServer.h"', False),
    ("ui/main/CWindow.cpp", '#include "library/CList.h"', False),
    ("tools/tool.cpp", '#include "platform/posix/CFiles.h"', False),
    ("tools/tool.cpp", '#include "app/CCore.h"', False),
    ("tools/tool.cpp", '#include "ui/main/CWindow.h"', True),
]


def make_tree(root, source, line):
    for header in HEADERS:
        path = os.path.join(root, header)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        open(path, "w").close()
    path = os.path.join(root, source)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "a") as f:
        f.write("// a source\n" + line + "\n")


@pytest.mark.parametrize("source,line,fails", CASES)
def test_an_include_fails_exactly_when_it_points_up(tmp_path, source, line, fails):
    make_tree(str(tmp_path), source, line)
    problems, _ = checker.check(str(tmp_path))
    assert bool(problems) == fails, problems
    if fails:
        assert problems[0].startswith(source + ":2: includes ")


def test_allowed_includes_pass_and_stale_ones_are_named(tmp_path, monkeypatch):
    make_tree(str(tmp_path), "library/CList.cpp", '#include "player/CEngine.h"')
    monkeypatch.setattr(checker, "ALLOWED", {
        ("library/CList.cpp", "player/CEngine.h"),
        ("library/CGone.cpp", "player/CEngine.h"),
    })
    problems, stale = checker.check(str(tmp_path))
    assert problems == []
    assert stale == [("library/CGone.cpp", "player/CEngine.h")]


def test_the_project_itself_passes():
    problems, _ = checker.check(os.path.join(HERE, "..", ".."))
    assert problems == []
