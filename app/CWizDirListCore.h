// CWizDirListCore: the rules of the wizards' Directory List page, apart from its widgets.
//
// The page shows the Directory List, edits it through the Search-Directory Setup dialog on a
// copy that it always takes back, and on Next fills a still empty playlist by the editor's
// quiet Scan For New Files and its import question.
#pragma once

#include "app/IWizardHost.h"

#include <string>

class CJinglorSettings;
class CPlayList;
class IListBoxSink;
class IPrompter;

class CWizDirListCore {
public:
    CWizDirListCore(CJinglorSettings& settings, CPlayList& playlist, IWizardHost& host);

    // Fills `list` with the Directory List; Next only when it has an entry, else none. There
    // is never a Back on this page.
    void OnSetActive(IListBoxSink& list);
    // Modify List (the button or a double click): the Search-Directory Setup dialog on a copy
    // of the settings, taken back whole however the dialog closed.
    void ModifyList(IListBoxSink& list);
    // Next: an empty playlist is scanned (and information imported) through an editor object
    // with no window; a playlist with entries is left alone.
    int OnWizardNext();

    // A suggested music folder the user may add with one click (the desktop's music folder):
    // `folder` when it exists and is not in the Directory List yet, else an empty text.
    std::string Suggestion(const std::string& folder) const;
    // Adds the suggested folder with all its sub-folders, as Search-Directory Setup's
    // "Add Subdirs ->" does (hidden, linked and unreadable folders are passed over; a folder
    // that was the Incoming Directory stops being it, with the same note): music is most
    // often kept a folder per artist or album. False when nothing was added.
    bool AddSuggested(const std::string& folder, IListBoxSink& list, IPrompter& prompter);

private:
    void SetButtons();

    CJinglorSettings& settings_;
    CPlayList& playlist_;
    IWizardHost& host_;
};
