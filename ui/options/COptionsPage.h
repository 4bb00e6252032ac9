// COptionsPage: one page of the "Jinglor Options" sheet.
//
// A page works on the settings object it is given, not on a copy, so there is nothing to
// undo when the sheet closes. The sheet calls OnSetActive when the page is shown and
// OnKillActive when it is left (also when the sheet closes while it is shown).
#pragma once

#include <QString>
#include <QWidget>

class CJinglorSettings;

class COptionsPage : public QWidget {
public:
    COptionsPage(CJinglorSettings& settings, int& pageIndex, QWidget* parent)
        : QWidget(parent), settings_(settings), pageIndex_(pageIndex)
    {
    }

    virtual QString Caption() const = 0;
    virtual QString HelpTopic() const = 0;
    // Whether showing the page switches the sheet to a single Close button.
    virtual bool CancelToClose() const { return true; }
    virtual void OnSetActive() = 0;
    virtual void OnKillActive() = 0;

    // What the owner acts on after the sheet closes.
    bool Changed() const { return changed_; }

protected:
    CJinglorSettings& settings_;
    int& pageIndex_;
    bool changed_ = false;
};
