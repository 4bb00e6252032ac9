// CWiz_OptFileTypes: "Filetype-Specific Options": which kinds of file to play (with which
// player program), to auto-request and to broadcast. Written into the settings when the page
// is left by Next or Back.
#pragma once

#include "app/CWizFileTypesCore.h"
#include "ui/wizard/CWizardPage.h"

class CJinglorSettings;
class QCheckBox;
class QLineEdit;
class QPushButton;

class CWiz_OptFileTypes final : public CWizardPage {
    Q_OBJECT
public:
    static constexpr int kDialogId = 172;

    CWiz_OptFileTypes(CJinglorSettings& settings, IWizardHost& host, QWidget* parent = nullptr);

    void OnSetActive() override;
    bool OnKillActive() override;

    // By media kind (0 MIDI, 1 MOD, 2 MP3, 3 RealAudio); PlayerEdit and BrowseButton of kind 0
    // are null, MIDI needing no player.
    QCheckBox* PlayBox(int kind) const { return play_[kind]; }
    QCheckBox* AutoRequestBox(int kind) const { return autoRequest_[kind]; }
    QCheckBox* BroadcastBox(int kind) const { return broadcast_[kind]; }
    QLineEdit* PlayerEdit(int kind) const { return players_[kind]; }
    QPushButton* BrowseButton(int kind) const { return browse_[kind]; }

private:
    // The widgets into the core's values, and back.
    void ReadFields();
    void Refresh();

    CWizFileTypesCore core_;
    QCheckBox* play_[4] = {};
    QCheckBox* autoRequest_[4] = {};
    QCheckBox* broadcast_[4] = {};
    QLineEdit* players_[4] = {};
    QPushButton* browse_[4] = {};
};
