// PlayListSaveDialog: caption, folder and filters of the playlist save dialog.
#include "app/PlayListSaveDialog.h"

SFileDialog PlayListSaveDialog(const FileDialogFilterList& filters, const std::string& playListFile,
                               const std::string& dataFolder)
{
    SFileDialog dialog;
    dialog.filters = filters;
    dialog.save = true;
    dialog.caption = "Save Playlist As";
    dialog.directory = playListFile.empty() ? dataFolder : playListFile;
    return dialog;
}
