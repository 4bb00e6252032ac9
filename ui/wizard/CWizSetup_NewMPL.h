// CWizSetup_NewMPL: "Creating a New Playlist", the page that lists the wizard's steps and
// asks for the new playlist's title. It leaves the sheet's buttons as it found them.
#pragma once

#include "ui/wizard/CWizardPage.h"

class CPlayList;
class QLineEdit;

class CWizSetup_NewMPL final : public CWizardPage {
    Q_OBJECT
public:
    static constexpr int kDialogId = 179;

    explicit CWizSetup_NewMPL(CPlayList& playlist, QWidget* parent = nullptr);

    // The field shows the playlist's title.
    void OnSetActive() override;
    // The playlist takes the field's text as its title and counts as changed.
    bool OnKillActive() override;

    QLineEdit* TitleEdit() const { return title_; }

private:
    CPlayList& playlist_;
    QLineEdit* title_;
};
