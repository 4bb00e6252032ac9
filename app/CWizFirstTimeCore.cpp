// CWizFirstTimeCore: the welcome page's steps.
#include "app/CWizFirstTimeCore.h"

#include "library/CPlayList.h"
#include "player/CJinglorSettings.h"

CWizFirstTimeCore::CWizFirstTimeCore(CJinglorSettings& settings, CPlayList& playlist,
                                     IWizardHost& host, int dirListPageId)
    : settings_(settings), playlist_(playlist), host_(host), dirListPageId_(dirListPageId)
{
}

void CWizFirstTimeCore::OnSetActive()
{
    answer_ = kAnswerYes;
    path_.clear();
    YesStep();
}

void CWizFirstTimeCore::ClickYes()
{
    answer_ = kAnswerYes;
    YesStep();
}

void CWizFirstTimeCore::YesStep()
{
    path_.clear();
    host_.SetWizardButtons(EWizardButtons::NextOnly);
    pathEnabled_ = false;
}

void CWizFirstTimeCore::ClickNo()
{
    answer_ = kAnswerNo;
    pathEnabled_ = true;
    if (!path_.empty()) host_.SetWizardButtons(EWizardButtons::NextOnly);
    else Locate();
}

void CWizFirstTimeCore::Locate()
{
    SWizardFileDialog dialog;
    dialog.filters = {{"Jinglor Playlist Files (*.jgm)", "*.JGM"}, {"All files (*.*)", "*.*"}};
    const std::string chosen = host_.AskOpenFileName(dialog);
    if (!chosen.empty()) path_ = chosen;
    host_.SetWizardButtons(path_.empty() ? EWizardButtons::None : EWizardButtons::NextOnly);
}

int CWizFirstTimeCore::OnWizardNext()
{
    if (answer_ == kAnswerYes) return kWizardNextPage;
    // A 6.x list is converted and saved beside it; the path then names the converted file,
    // which is the one the configuration must point to.
    std::string path = path_;
    if (!playlist_.Load(path, true)) return kWizardStay;
    path_ = path;
    settings_.PlayListFile = path;
    return dirListPageId_;
}
