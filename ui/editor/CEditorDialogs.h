// CEditorDialogs: the Playlist Editor's dialogs as real modal Qt dialogs over a parent
// widget. The editor's window uses it, and so can a setup wizard that runs the editor
// without its window.
#pragma once

#include "app/IEditorDialogs.h"

#include <QPointer>

class IPrompter;
class QProgressDialog;
class QWidget;

class CEditorDialogs final : public IEditorDialogs {
public:
    // `prompter` is the one the program's start hands down; without it the program stops.
    CEditorDialogs(QWidget* parent, IPrompter* prompter);
    ~CEditorDialogs() override;

    bool RunScanNewFiles(int flags[4]) override;
    bool RunNewFilesFound(CPlayList& found, const CJinglorSettings& settings) override;
    bool RunRenameFile(const std::string& current, const CPlayList& list,
                       std::string& newName) override;
    bool SelectDirectory(CJinglorSettings& settings, std::string& folder) override;
    std::string AskFileName(const SFileDialog& dialog) override;
    std::vector<std::string> AskFileNames(const SFileDialog& dialog) override;
    void RunOptions(CJinglorSettings& settings, CIgnoreList& ignore, int& page) override;
    void RunIgnoreList(CIgnoreList& ignore) override;
    EWizardResult RunNewPlayListWizard(CJinglorSettings& settings, CPlayList& list) override;
    void ShowHelp(const std::string& topic) override;

    void BeginProgress(const std::string& text, int total) override;
    bool StepProgress(int done) override;
    void EndProgress() override;

private:
    QWidget* parent_;
    IPrompter* prompter_;
    QPointer<QProgressDialog> progress_;
};
