// PlayListSaveDialog: the save dialog of a Master Playlist, shared by the main window's and
// the editor's Save As.
#pragma once

#include "app/IJinglorDlgView.h"

#include <string>

// Titled so the user sees a playlist is being saved, and opened where the playlist lives:
// in the folder of `playListFile`, else in the program's data folder (a program started
// from a terminal would otherwise open in whatever folder the terminal was in).
SFileDialog PlayListSaveDialog(const FileDialogFilterList& filters, const std::string& playListFile,
                               const std::string& dataFolder);
