// CWiz_OptGeneral: "General Options", the wizards' last page: random play, remote control,
// the jukebox, the local echo and its window, the broadcast channels and the Incoming
// Directory. The four boxes are written at Finish; the fields as they are left or chosen.
#pragma once

#include "app/CWizGeneralCore.h"
#include "ui/wizard/CWizardPage.h"

class CJinglorSettings;
class IPrompter;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CWiz_OptGeneral final : public CWizardPage {
    Q_OBJECT
public:
    static constexpr int kDialogId = 174;

    CWiz_OptGeneral(CJinglorSettings& settings, IWizardHost& host, IPrompter& prompter,
                    QWidget* parent = nullptr);

    void OnSetActive() override;
    bool OnWizardFinish() override;

    QCheckBox* RandomPickBox() const { return randomPick_; }
    QCheckBox* RemoteControlBox() const { return remoteControl_; }
    QCheckBox* AcceptRequestsBox() const { return acceptRequests_; }
    QCheckBox* LocalDisplayBox() const { return localDisplay_; }
    QLineEdit* TargetWindowEdit() const { return targetWindow_; }
    QLabel* TargetWindowLabel() const { return targetLabel_; }
    QLineEdit* ChannelsEdit() const { return channels_; }
    QLineEdit* IncomingEdit() const { return incoming_; }
    QPushButton* IncomingButton() const { return chooseIncoming_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ReadFields();
    void Refresh();

    CWizGeneralCore core_;
    QCheckBox* randomPick_;
    QCheckBox* remoteControl_;
    QCheckBox* acceptRequests_;
    QCheckBox* localDisplay_;
    QLabel* targetLabel_;
    QLineEdit* targetWindow_;
    QLineEdit* channels_;
    QLineEdit* incoming_;
    QPushButton* chooseIncoming_;
};
