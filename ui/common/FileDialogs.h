// File dialogs built from (description, pattern) filter pairs.
//
// The program names its filters the Windows way: a description that already shows its pattern,
// "Jinglor Cue Files (*.cue)", and a pattern list such as "*.CUE" or "*.JGL;*.JGB", with "*.*"
// for all files. Qt reads the patterns from the last parentheses of one text, so the pair is
// turned into one description with one pattern list ("Jinglor Cue Files (*.cue)",
// "All files (*)"), and names match it without regard to case: a list copied from Windows
// holds "SONGS.CUE" as often as "songs.cue".
#pragma once

#include "app/IJinglorDlgView.h"

#include <QString>
#include <QStringList>

#include <string>
#include <utility>
#include <vector>

class QFileDialog;
class QWidget;

using FileFilter = std::pair<std::string, std::string>;  // description, patterns
using FileFilters = std::vector<FileFilter>;

// The Qt filter text of one pair: the description without a pattern list of its own, then the
// pair's patterns in lower case, separated by blanks, "*.*" written as "*".
QString FileDialogFilter(const QString& description, const QString& patterns);
QString FileDialogFilter(const FileFilter& filter);
QStringList FileDialogFilters(const FileFilters& filters);

// Sets the filters (the first one selected) and case-blind matching on a Qt-drawn dialog.
void SetFileDialogFilters(QFileDialog& box, const FileFilters& filters);

// Modal open and save dialogs over those filters; an empty text when cancelled. The save
// dialog asks before it overwrites a file. `directory` may name a folder or a file in it.
QString AskOpenFileName(QWidget* parent, const QString& caption, const QString& directory,
                        const FileFilters& filters);
QString AskSaveFileName(QWidget* parent, const QString& caption, const QString& directory,
                        const FileFilters& filters);

// The file dialog a core object asks for: its filters, caption and folder; one name, or
// several with `multiple` (open dialogs only). Empty when cancelled.
QStringList RunFileDialog(QWidget* parent, const SFileDialog& dialog, bool multiple = false);
