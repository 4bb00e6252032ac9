// IEditorDialogs: the dialogs the Playlist Editor opens, as its core asks for them.
//
// The Qt implementation (ui/editor/CEditorDialogs) shows real modal dialogs; it works with
// or without the editor's window, so the setup wizards get the same scan and import dialogs.
// CNullEditorDialogs answers "cancelled" to everything, for an editor nobody watches.
#pragma once

#include "app/IJinglorDlgView.h"

#include <string>
#include <vector>

class CIgnoreList;
class CJinglorSettings;
class CPlayList;

// How the new-playlist wizard ended.
enum class EWizardResult { Finished, Cancelled, Unavailable };

class IEditorDialogs {
public:
    virtual ~IEditorDialogs() = default;

    // "Scan For New Files...": the four media-kind flags in and out; false on Cancel.
    virtual bool RunScanNewFiles(int flags[4]) = 0;
    // "New files found!" on the found list, which it edits in place; true on OK.
    virtual bool RunNewFilesFound(CPlayList& found, const CJinglorSettings& settings) = 0;
    // "Rename File..." for `current`, checked against `list`; true and `newName` on OK.
    virtual bool RunRenameFile(const std::string& current, const CPlayList& list,
                               std::string& newName) = 0;
    // "Select a Directory" among the Directory List ("Add New..." adds to `settings`);
    // true and the folder, ending with the separator, on OK.
    virtual bool SelectDirectory(CJinglorSettings& settings, std::string& folder) = 0;
    // File dialogs; empty when cancelled.
    virtual std::string AskFileName(const SFileDialog& dialog) = 0;
    virtual std::vector<std::string> AskFileNames(const SFileDialog& dialog) = 0;
    // The Options sheet on the editor's settings copy, opened on `page` (kept up to date).
    virtual void RunOptions(CJinglorSettings& settings, CIgnoreList& ignore, int& page) = 0;
    virtual void RunIgnoreList(CIgnoreList& ignore) = 0;
    // The new-playlist wizard on a settings copy and an empty list.
    virtual EWizardResult RunNewPlayListWizard(CJinglorSettings& settings, CPlayList& list) = 0;
    virtual void ShowHelp(const std::string& topic) = 0;

    // Long work: shown once it has taken about a second. Step answers false when the user
    // asked to stop; meanwhile the window repaints and the DDE server keeps answering.
    virtual void BeginProgress(const std::string& text, int total) = 0;
    virtual bool StepProgress(int done) = 0;
    virtual void EndProgress() = 0;
};

class CNullEditorDialogs final : public IEditorDialogs {
public:
    bool RunScanNewFiles(int[4]) override { return false; }
    bool RunNewFilesFound(CPlayList&, const CJinglorSettings&) override { return false; }
    bool RunRenameFile(const std::string&, const CPlayList&, std::string&) override
    {
        return false;
    }
    bool SelectDirectory(CJinglorSettings&, std::string&) override { return false; }
    std::string AskFileName(const SFileDialog&) override { return {}; }
    std::vector<std::string> AskFileNames(const SFileDialog&) override { return {}; }
    void RunOptions(CJinglorSettings&, CIgnoreList&, int&) override {}
    void RunIgnoreList(CIgnoreList&) override {}
    EWizardResult RunNewPlayListWizard(CJinglorSettings&, CPlayList&) override
    {
        return EWizardResult::Unavailable;
    }
    void ShowHelp(const std::string&) override {}
    void BeginProgress(const std::string&, int) override {}
    bool StepProgress(int) override { return true; }
    void EndProgress() override {}
};
