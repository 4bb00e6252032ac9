// PlayerPrograms: a table of known players and the kinds they play, searched on PATH.
#include "ui/common/PlayerPrograms.h"

#include "ui/common/CDlgLocatePlayer.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Kinds as bits: 1 << 1 MOD, 1 << 2 MP3, 1 << 3 RealAudio. Players made for one kind come
// before the general ones, so the first offered is the likeliest choice.
constexpr int kMod = 1 << 1;
constexpr int kMp3 = 1 << 2;
constexpr int kRa = 1 << 3;

struct SKnownPlayer {
    const char* name;
    int kinds;
};

constexpr SKnownPlayer kKnownPlayers[] = {
    {"openmpt123", kMod},
    {"xmp", kMod},
    {"mikmod", kMod},
    {"timidity", kMod},
    {"mpg123", kMp3},
    {"mpg321", kMp3},
    {"madplay", kMp3},
    {"mpv", kMod | kMp3 | kRa},
    {"mplayer", kMod | kMp3 | kRa},
    {"cvlc", kMod | kMp3 | kRa},
    {"vlc", kMod | kMp3 | kRa},
    {"ffplay", kMod | kMp3 | kRa},
    {"play", kMp3},
};

}  // namespace

// Turns the kind into one bit and keeps the known players whose mask shares it, in table order.
// PATH is searched again on each call, so a player installed meanwhile turns up next time. The
// result is empty when none is installed.
QList<SPlayerProgram> FindPlayerPrograms(int kind)
{
    // Kind 2 gives 1 << 2 = 4, which matches mpv's mask 2 | 4 | 8 = 14 but not openmpt123's 2.
    // Without the range check, kind 0 would give bit 1, which no table entry has, and so find
    // nothing instead of every player.
    const int wanted = (kind >= 1 && kind <= 3) ? (1 << kind) : (kMod | kMp3 | kRa);
    QList<SPlayerProgram> found;
    for (const SKnownPlayer& p : kKnownPlayers) {
        if ((p.kinds & wanted) == 0) continue;
        const QString name = QString::fromLatin1(p.name);
        const QString path = QStandardPaths::findExecutable(name);
        if (!path.isEmpty()) found.push_back({name, path});
    }
    return found;
}

QString PlayerPathProblem(const QString& path)
{
    if (path.isEmpty()) return QString();
    const QFileInfo info(path);
    if (!info.exists()) {
        // Only a bare name is looked up on PATH: "mpv" may run from a shell yet name no file in
        // the current folder, so the message gives the full path to enter.
        if (!path.contains(QLatin1Char('/'))) {
            const QString onPath = QStandardPaths::findExecutable(path);
            if (!onPath.isEmpty())
                return QStringLiteral("Give the full path: the player is started as %1.")
                    .arg(onPath);
        }
        return QStringLiteral("There is no such program: %1").arg(path);
    }
    // Tested before the execute permission, because folders usually carry that bit too and would
    // pass as programs.
    if (info.isDir()) return QStringLiteral("This is a folder, not a program: %1").arg(path);
    if (!info.isExecutable())
        return QStringLiteral("This file is not allowed to run as a program: %1").arg(path);
    return QString();
}

QString BrowseForPlayer(QWidget* parent, const QString& caption, int kind, const QString& current)
{
    // The search runs before the dialog opens, so the offered players stay fixed while it is
    // shown.
    CDlgLocatePlayer dlg(caption, FindPlayerPrograms(kind), current, parent);
    if (dlg.exec() != QDialog::Accepted) return QString();
    return dlg.Path();
}
