// CPlaceholderMainWindow: a stand-in for the main window while start-up is being built. It
// serves the start-up DDE topics, says its start-up lines to mIRC (the option sync with the
// default options, then "/jg_DDEstartup"), shows the DDE status line and runs modally.
#pragma once

#include "app/CStartupDdeHandler.h"
#include "app/IMainWindow.h"
#include "player/CJinglorSettings.h"

#include <QDialog>

class CAutomation;
class CMircChannel;
class QLabel;
class QTimer;

class CPlaceholderMainWindow final : public QDialog, public IMainWindow {
    Q_OBJECT

public:
    // `automation` may be null; while it has clients, Exit only hides the window.
    CPlaceholderMainWindow(CMircChannel& channel, CAutomation* automation, QWidget* parent = nullptr);
    ~CPlaceholderMainWindow() override;

    void SetProgramDirectory(const std::string& dir) override { programDirectory_ = dir; }
    IDdeHandler* DdeHandler() override { return &handler_; }
    int RunModal() override;

    const std::string& ProgramDirectory() const { return programDirectory_; }
    QLabel* DdeStatusLabel() const { return status_; }
    // One refresh of the DDE status line, as the scheduler's tick does it.
    void RefreshDdeStatus();

private:
    CMircChannel& channel_;
    CAutomation* automation_;
    CJinglorSettings settings_;
    CStartupDdeHandler handler_;
    std::string programDirectory_;
    QLabel* status_ = nullptr;
    QTimer* tick_ = nullptr;
};
