// CWizSetup_FirstTime: "Jinglor Setup", the first-time wizard's welcome page: is this the
// user's first time, or is there a playlist of an older version to carry on with?
#pragma once

#include "app/CWizFirstTimeCore.h"
#include "ui/wizard/CWizardPage.h"

class CJinglorSettings;
class CPlayList;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CWizSetup_FirstTime final : public CWizardPage {
    Q_OBJECT
public:
    static constexpr int kDialogId = 106;

    // `dirListPageId`: the page Next jumps to once a playlist is loaded.
    CWizSetup_FirstTime(CJinglorSettings& settings, CPlayList& playlist, IWizardHost& host,
                        int dirListPageId, QWidget* parent = nullptr);

    void OnSetActive() override;
    int OnWizardNext() override;

    QRadioButton* NoRadio() const { return no_; }
    QRadioButton* YesRadio() const { return yes_; }
    QLineEdit* PathEdit() const { return path_; }
    QPushButton* LocateButton() const { return locate_; }
    QLabel* PathLabel() const { return pathLabel_; }

private:
    // The widgets show the core's answer, path and enabling.
    void Refresh();

    CWizFirstTimeCore core_;
    QRadioButton* no_;
    QRadioButton* yes_;
    QLabel* pathLabel_;
    QLineEdit* path_;
    QPushButton* locate_;
};
