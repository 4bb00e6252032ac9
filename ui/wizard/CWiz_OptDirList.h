// CWiz_OptDirList: "Directory List", the page on which the wizards build the list of
// folders Jinglor searches, and after which an empty playlist is filled by a scan of them.
//
// When the desktop's music folder exists and is not in the list, the page offers it with a
// button of its own; the list changes only when the user takes it.
#pragma once

#include "app/CWizDirListCore.h"
#include "ui/wizard/CWizListSink.h"
#include "ui/wizard/CWizardPage.h"

#include <QString>

class CJinglorSettings;
class CPlayList;
class IPrompter;
class QListWidget;
class QPushButton;

class CWiz_OptDirList final : public CWizardPage {
    Q_OBJECT
public:
    static constexpr int kDialogId = 173;

    // `musicFolder`: the folder to offer (may be empty or missing: nothing is offered).
    CWiz_OptDirList(CJinglorSettings& settings, CPlayList& playlist, IWizardHost& host,
                    IPrompter& prompter, const QString& musicFolder, QWidget* parent = nullptr);

    void OnSetActive() override;
    int OnWizardNext() override;

    QListWidget* List() const { return list_; }
    QPushButton* ModifyButton() const { return modify_; }
    // "Add <music folder>", hidden while there is nothing to offer.
    QPushButton* SuggestionButton() const { return suggest_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ModifyList();
    void RefreshSuggestion();

    CWizDirListCore core_;
    IPrompter& prompter_;
    QString musicFolder_;
    QListWidget* list_;
    CWizListSink sink_;
    QPushButton* modify_;
    QPushButton* suggest_;
    std::string suggestion_;
};
