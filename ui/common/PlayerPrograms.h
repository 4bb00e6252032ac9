// PlayerPrograms: the player programs installed on this computer that can play the kinds
// the program hands to external players, and the check of a player path the user gave.
//
// Linux programs carry no ".exe", so a file dialog alone cannot tell a player from any
// other file: the browse buttons and the setup wizard offer the players found on PATH
// first, and a file dialog for any other program.
#pragma once

#include <QList>
#include <QString>

class QWidget;

struct SPlayerProgram {
    QString name;  // the program's file name, e.g. "mpv"
    QString path;  // where PATH finds it, e.g. "/usr/bin/mpv"
};

// Known players for a media kind (1 MOD, 2 MP3, 3 RealAudio) found on PATH, the ones made
// for that kind first. Any other kind: every known player found.
QList<SPlayerProgram> FindPlayerPrograms(int kind);

// What is wrong with a player path, in words for the page ("" when nothing is, or when the
// path is empty): a path that names nothing, a folder, or a file that may not be run.
QString PlayerPathProblem(const QString& path);

// The browse dialog of a player field: the installed players for `kind`, and "Other
// Program..." for a file dialog. `caption` is its title ("Locate your MOD Player").
// Returns the chosen program's path, or "" when the user cancels.
QString BrowseForPlayer(QWidget* parent, const QString& caption, int kind,
                        const QString& current = QString());
