// CWizardPage: one page of a wizard sheet, with the notifications a sheet sends its pages.
//
// Each page is a dialog of its own (its id names it, as jumps between pages do) whose caption
// becomes the sheet's title while it is shown. The sheet calls OnSetActive when the page is
// shown, OnKillActive before it leaves it (false keeps it), and the Next, Back and Finish
// steps when their buttons are pressed.
#pragma once

#include "app/IWizardHost.h"

#include <QString>
#include <QWidget>

class CWizardSheet;

class CWizardPage : public QWidget {
    Q_OBJECT
public:
    CWizardPage(int dialogId, const QString& caption, QWidget* parent = nullptr);

    int DialogId() const { return dialogId_; }
    QString Caption() const { return caption_; }

    virtual void OnSetActive() {}
    virtual bool OnKillActive() { return true; }
    // kWizardStay, kWizardNextPage (the next page in order) or the dialog id of a page.
    virtual int OnWizardNext() { return kWizardNextPage; }
    // kWizardStay, kWizardNextPage (the page before in order) or the dialog id of a page.
    virtual int OnWizardBack() { return kWizardNextPage; }
    // True ends the sheet with Finish.
    virtual bool OnWizardFinish() { return true; }

protected:
    // The sheet this page was added to (its dialogs and buttons).
    CWizardSheet& Sheet() const { return *sheet_; }

private:
    friend class CWizardSheet;

    int dialogId_;
    QString caption_;
    CWizardSheet* sheet_ = nullptr;
};
