// The two setup wizards: the first-time setup that start-up runs when there is no
// "Jinglor.ini", and the new-playlist wizard of the Playlist Editor's File, New.
//
// Both work on the settings and the playlist they are given, as they go: the first-time
// wizard on the main window's own, so a cancel keeps what the pages wrote; the new-playlist
// wizard on the editor's copies, which the editor drops when it is cancelled.
#pragma once

#include "ui/wizard/CWizardSheet.h"

#include <QString>

#include <functional>

class CJinglorSettings;
class CPlayList;
class IPrompter;
class QWidget;

struct SSetupWizardOptions {
    // Dialogs to use instead of the program's own (tests); an empty member gets the real one.
    SWizardServices services;
    // The folder the Directory List page offers; unset: the desktop's music folder.
    bool musicFolderSet = false;
    QString musicFolder;
    // Called with the sheet once it is built and before it runs (tests drive it from here).
    std::function<void(CWizardSheet&)> onOpen;
};

// True when the wizard ended with Finish.
bool RunFirstTimeSetupWizard(QWidget* parent, CJinglorSettings& settings, CPlayList& playlist,
                             IPrompter& prompter, SSetupWizardOptions options = {});
bool RunNewPlayListWizard(QWidget* parent, CJinglorSettings& settings, CPlayList& playlist,
                          IPrompter& prompter, SSetupWizardOptions options = {});

// The desktop's music folder (XDG_MUSIC_DIR of the user's folders, else ~/Music), or an empty
// text when it does not exist or is the home folder itself.
QString DesktopMusicFolder();
