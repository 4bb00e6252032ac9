// CFakeEditorDialogs: the Playlist Editor's dialogs answered from a script, each call
// recorded, for the editor core's tests.
#pragma once

#include "app/IEditorDialogs.h"
#include "library/CPlayList.h"
#include "player/CIgnoreList.h"
#include "player/CJinglorSettings.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

class CFakeEditorDialogs final : public IEditorDialogs {
public:
    // Scan For New Files: the flags to tick (none set: keep those given); false cancels.
    bool scanOk = true;
    std::vector<int> scanFlags;
    int scans = 0;
    int lastScanFlags[4] = {0, 0, 0, 0};
    // "New files found!": edits the found list, then OK or not.
    std::function<bool(CPlayList&)> newFilesFound = [](CPlayList&) { return true; };
    int newFilesShown = 0;
    // Rename File: the new names to answer, in order; empty: cancelled.
    std::deque<std::string> renames;
    std::vector<std::string> renamed;  // the current names it was opened on
    // Select a Directory: the folders to answer; empty: cancelled.
    std::deque<std::string> folders;
    // File dialogs.
    std::deque<std::string> fileNames;
    std::deque<std::vector<std::string>> fileLists;
    std::vector<SFileDialog> fileDialogs;
    // The Options sheet: changes the settings as a user would.
    std::function<void(CJinglorSettings&)> options;
    int optionSheets = 0;
    int ignoreDialogs = 0;
    EWizardResult wizard = EWizardResult::Cancelled;
    std::function<void(CJinglorSettings&, CPlayList&)> wizardFills;
    std::vector<std::string> helpTopics;
    // Progress: stop after this many steps (-1: never).
    int stopAfter = -1;
    int progressBegun = 0, progressSteps = 0, progressEnded = 0;

    bool RunScanNewFiles(int flags[4]) override
    {
        ++scans;
        if (!scanFlags.empty())
            for (int k = 0; k < 4; ++k) flags[k] = scanFlags[k];
        for (int k = 0; k < 4; ++k) lastScanFlags[k] = flags[k];
        return scanOk;
    }
    bool RunNewFilesFound(CPlayList& found, const CJinglorSettings&) override
    {
        ++newFilesShown;
        return newFilesFound(found);
    }
    bool RunRenameFile(const std::string& current, const CPlayList&, std::string& newName) override
    {
        renamed.push_back(current);
        if (renames.empty()) return false;
        newName = renames.front();
        renames.pop_front();
        return true;
    }
    bool SelectDirectory(CJinglorSettings&, std::string& folder) override
    {
        if (folders.empty()) return false;
        folder = folders.front();
        folders.pop_front();
        return true;
    }
    std::string AskFileName(const SFileDialog& dialog) override
    {
        fileDialogs.push_back(dialog);
        if (fileNames.empty()) return {};
        std::string name = fileNames.front();
        fileNames.pop_front();
        return name;
    }
    std::vector<std::string> AskFileNames(const SFileDialog& dialog) override
    {
        fileDialogs.push_back(dialog);
        if (fileLists.empty()) return {};
        std::vector<std::string> names = fileLists.front();
        fileLists.pop_front();
        return names;
    }
    void RunOptions(CJinglorSettings& settings, CIgnoreList&, int& page) override
    {
        ++optionSheets;
        if (options) options(settings);
        page = 2;
    }
    void RunIgnoreList(CIgnoreList&) override { ++ignoreDialogs; }
    EWizardResult RunNewPlayListWizard(CJinglorSettings& settings, CPlayList& list) override
    {
        if (wizardFills) wizardFills(settings, list);
        return wizard;
    }
    void ShowHelp(const std::string& topic) override { helpTopics.push_back(topic); }
    void BeginProgress(const std::string&, int) override { ++progressBegun; }
    bool StepProgress(int) override
    {
        ++progressSteps;
        return stopAfter < 0 || progressSteps < stopAfter;
    }
    void EndProgress() override { ++progressEnded; }
};
