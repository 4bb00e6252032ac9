// CWizDirListCore: the Directory List page's steps.
#include "app/CWizDirListCore.h"

#include "app/DirectoryListRules.h"
#include "library/CPlayList.h"
#include "library/MediaKinds.h"
#include "platform/IFileSystem.h"
#include "platform/IPrompter.h"
#include "player/CJinglorSettings.h"

// Runs the wizard page on which the user builds the Directory List and, on leaving it, fills an
// empty playlist from those folders. Steps that may change the list end by refilling the list box
// and calling SetButtons, so the display and the Next button follow settings_. The dialog and the
// scan work on copies that are taken over after the host call returns.
CWizDirListCore::CWizDirListCore(CJinglorSettings& settings, CPlayList& playlist, IWizardHost& host)
    : settings_(settings), playlist_(playlist), host_(host)
{
}

void CWizDirListCore::OnSetActive(IListBoxSink& list)
{
    settings_.FillListBox(list);
    SetButtons();
}

void CWizDirListCore::SetButtons()
{
    // Next stays unavailable until the Directory List has at least one entry.
    host_.SetWizardButtons(settings_.GetDirList().empty() ? EWizardButtons::None
                                                          : EWizardButtons::NextOnly);
}

void CWizDirListCore::ModifyList(IListBoxSink& list)
{
    CJinglorSettings copy = settings_;
    host_.RunSearchDirSetup(copy);
    // Unlike the Options page, the wizard keeps what was done in the dialog even when it was
    // closed with its close box: the user has nowhere else to build the list.
    settings_ = copy;
    settings_.FillListBox(list);
    SetButtons();
}

int CWizDirListCore::OnWizardNext()
{
    // A playlist that already has songs skips the scan, so coming through this page again does not
    // import twice.
    if (playlist_.GetCount() > 0) return kWizardNextPage;
    const CJinglorSettings settingsCopy = settings_;
    CPlayList playlistCopy(playlist_);
    host_.ScanForNewFilesAndImport(settingsCopy, playlistCopy);
    playlist_.Assign(playlistCopy);
    return kWizardNextPage;
}

std::string CWizDirListCore::Suggestion(const std::string& folder) const
{
    if (folder.empty()) return std::string();
    const IFileSystem* fs = settings_.GetPlatform().fs;
    if (fs == nullptr || !fs->DirectoryExists(folder)) return std::string();
    const std::string entry = CJinglorSettings::WithSeparator(folder);
    // Both sides go through WithSeparator, so a listed folder is recognised whether or not it was
    // stored with its closing separator.
    for (const std::string& dir : settings_.GetDirList())
        if (EqualsNoCase(CJinglorSettings::WithSeparator(dir), entry)) return std::string();
    return entry;
}

bool CWizDirListCore::AddSuggested(const std::string& folder, IListBoxSink& list,
                                   IPrompter& prompter)
{
    const IFileSystem* fs = settings_.GetPlatform().fs;
    // A missing file system counts as nothing added; the list and buttons are refreshed either
    // way.
    const bool added =
        fs != nullptr && AddSearchDirectoryTree(settings_, folder, *fs, prompter) > 0;
    settings_.FillListBox(list);
    SetButtons();
    return added;
}
