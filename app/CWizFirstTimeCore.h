// CWizFirstTimeCore: the rules of the first-time setup wizard's welcome page, apart from its
// widgets: the Yes/No answer, the existing playlist it may name, and its Next step, which
// loads that playlist (converting a 6.x list) and skips the new-playlist page.
#pragma once

#include "app/IWizardHost.h"

#include <string>

class CJinglorSettings;
class CPlayList;

class CWizFirstTimeCore {
public:
    static constexpr int kAnswerNo = 0;
    static constexpr int kAnswerYes = 1;

    // `dirListPageId` is the dialog id of the Directory List page, where Next goes with a
    // playlist loaded.
    CWizFirstTimeCore(CJinglorSettings& settings, CPlayList& playlist, IWizardHost& host,
                      int dirListPageId);

    // The page shown: Yes, no path, only Next.
    void OnSetActive();
    void ClickYes();
    // No: the path widgets come alive; without a path yet, the file dialog opens at once.
    void ClickNo();
    // "Locate...": an open-file dialog for a playlist file.
    void Locate();
    // kWizardNextPage with Yes; with No the playlist is loaded from the path: kWizardStay
    // when that fails (the load said why), else the Directory List page's id.
    int OnWizardNext();

    int Answer() const { return answer_; }
    const std::string& Path() const { return path_; }
    // The label, the path field and "Locate..." are enabled.
    bool PathEnabled() const { return pathEnabled_; }

private:
    void YesStep();

    CJinglorSettings& settings_;
    CPlayList& playlist_;
    IWizardHost& host_;
    int dirListPageId_;
    int answer_ = kAnswerYes;
    std::string path_;
    bool pathEnabled_ = false;
};
