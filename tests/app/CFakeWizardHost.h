// CFakeWizardHost: a wizard sheet for the page rules: it records the buttons the pages set and
// the dialogs they open, and answers the dialogs from a script.
#pragma once

#include "app/IWizardHost.h"
#include "library/CPlayList.h"
#include "player/CJinglorSettings.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

class CFakeWizardHost final : public IWizardHost {
public:
    std::vector<EWizardButtons> buttons;  // every SetWizardButtons, in order
    std::vector<SWizardFileDialog> fileDialogs;
    std::deque<std::string> fileAnswers;  // when empty, the dialog is cancelled
    struct SPlayerDialog {
        std::string caption;
        int kind;
        std::string current;
    };
    std::vector<SPlayerDialog> playerDialogs;
    std::deque<std::string> playerAnswers;  // when empty, the dialog is cancelled
    std::function<void(CJinglorSettings&)> searchDirSetup;
    int searchDirSetups = 0;
    std::deque<std::string> directoryAnswers;
    int directoryDialogs = 0;
    std::vector<std::string> directoryStarts;  // where each Select a Directory opened
    std::function<void(const CJinglorSettings&, CPlayList&)> scan;
    int scans = 0;

    void SetWizardButtons(EWizardButtons b) override { buttons.push_back(b); }
    std::string AskOpenFileName(const SWizardFileDialog& dialog) override
    {
        fileDialogs.push_back(dialog);
        return Next(fileAnswers);
    }
    std::string LocatePlayer(const std::string& caption, int kind,
                             const std::string& current) override
    {
        playerDialogs.push_back({caption, kind, current});
        return Next(playerAnswers);
    }
    void RunSearchDirSetup(CJinglorSettings& settings) override
    {
        ++searchDirSetups;
        if (searchDirSetup) searchDirSetup(settings);
    }
    std::string SelectDirectory(const std::string& start) override
    {
        ++directoryDialogs;
        directoryStarts.push_back(start);
        return Next(directoryAnswers);
    }
    void ScanForNewFilesAndImport(const CJinglorSettings& settings, CPlayList& playlist) override
    {
        ++scans;
        if (scan) scan(settings, playlist);
    }

    EWizardButtons Last() const { return buttons.empty() ? EWizardButtons::None : buttons.back(); }

private:
    static std::string Next(std::deque<std::string>& answers)
    {
        if (answers.empty()) return std::string();
        std::string a = answers.front();
        answers.pop_front();
        return a;
    }
};
