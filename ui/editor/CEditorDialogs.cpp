// CEditorDialogs: each dialog of the editor opened modally over the parent widget.
#include "ui/editor/CEditorDialogs.h"

#include "library/CPlayList.h"
#include "platform/IPrompter.h"
#include "player/CIgnoreList.h"
#include "player/CJinglorSettings.h"
#include "ui/common/FileDialogs.h"
#include "ui/common/RequireService.h"
#include "ui/common/TextCodec.h"
#include "ui/editor/CDlgIgnoreList.h"
#include "ui/editor/CDlgNewFilesFound.h"
#include "ui/editor/CDlgRenameFile.h"
#include "ui/editor/CDlgScanNewFiles.h"
#include "ui/help/CHelpWindow.h"
#include "ui/options/CDlgOptions.h"
#include "ui/options/CDlgSelectDir.h"
#include "ui/wizard/SetupWizards.h"

#include <QApplication>
#include <QProgressDialog>

// Opens the editor's dialogs over parent_ and turns each outcome into a plain value for the
// caller. The dialog classes are built on the stack and block in exec(), so they do not outlive
// their call. The progress box is different: it lives on the heap from BeginProgress, through the
// StepProgress calls, to EndProgress. progress_ is a QPointer, so it also becomes null when the
// parent widget deletes the box first.
CEditorDialogs::CEditorDialogs(QWidget* parent, IPrompter* prompter)
    : parent_(parent), prompter_(&RequireService(prompter, "The Playlist Editor's prompter"))
{
}

// A progress box still open is a child of parent_, not of this object, so it has to be deleted
// here. If it is already gone, the pointer is null and the delete does nothing.
CEditorDialogs::~CEditorDialogs() { delete progress_.data(); }

bool CEditorDialogs::RunScanNewFiles(int flags[4])
{
    CDlgScanNewFiles dialog(flags, parent_);
    return dialog.exec() == QDialog::Accepted;
}

bool CEditorDialogs::RunNewFilesFound(CPlayList& found, const CJinglorSettings& settings)
{
    CDlgNewFilesFound dialog(found, settings, prompter_, parent_);
    return dialog.exec() == QDialog::Accepted;
}

bool CEditorDialogs::RunRenameFile(const std::string& current, const CPlayList& list,
                                   std::string& newName)
{
    CDlgRenameFile dialog(current, list, prompter_, parent_);
    // On Cancel, newName keeps the value the caller gave it.
    if (dialog.exec() != QDialog::Accepted) return false;
    newName = dialog.NewName();
    return true;
}

bool CEditorDialogs::SelectDirectory(CJinglorSettings& settings, std::string& folder)
{
    CDlgSelectDir dialog(settings, prompter_, parent_);
    if (dialog.exec() != QDialog::Accepted) return false;
    folder = dialog.GetDirectory();
    // An accepted dialog without a folder counts as no choice. Unlike on Cancel, `folder` has been
    // overwritten by then.
    return !folder.empty();
}

std::string CEditorDialogs::AskFileName(const SFileDialog& dialog)
{
    const QStringList names = RunFileDialog(parent_, dialog, false);
    // An empty string is the caller's sign that no file was chosen.
    return names.isEmpty() ? std::string() : FromQString(names.front());
}

std::vector<std::string> CEditorDialogs::AskFileNames(const SFileDialog& dialog)
{
    std::vector<std::string> names;
    for (const QString& name : RunFileDialog(parent_, dialog, true))
        names.push_back(FromQString(name));
    return names;
}

void CEditorDialogs::RunOptions(CJinglorSettings& settings, CIgnoreList& ignore, int& page)
{
    // On the editor's settings copy: the main window takes it back only after Done.
    CDlgOptions sheet(settings, ignore, page, parent_, prompter_);
    sheet.exec();
}

void CEditorDialogs::RunIgnoreList(CIgnoreList& ignore)
{
    CDlgIgnoreList dialog(ignore, prompter_, parent_);
    dialog.exec();
}

EWizardResult CEditorDialogs::RunNewPlayListWizard(CJinglorSettings& settings, CPlayList& list)
{
    // The leading :: picks the free function; without it the name would mean this method.
    return ::RunNewPlayListWizard(parent_, settings, list, *prompter_) ? EWizardResult::Finished
                                                                       : EWizardResult::Cancelled;
}

void CEditorDialogs::ShowHelp(const std::string& topic)
{
    ::ShowHelp(parent_, QString::fromStdString(topic));
}

void CEditorDialogs::BeginProgress(const std::string& text, int total)
{
    // A second BeginProgress without EndProgress replaces the old box instead of leaving two.
    delete progress_.data();
    progress_ = new QProgressDialog(ToQString(text), QStringLiteral("Stop"), 0, total, parent_);
    progress_->setObjectName(QStringLiteral("progressDialog"));
    progress_->setWindowTitle(QStringLiteral("Jinglor"));
    progress_->setWindowModality(Qt::WindowModal);
    // Shown only for work that takes longer than about a second.
    progress_->setMinimumDuration(1000);
    // By default Qt resets and hides the box when the value reaches the maximum, e.g. 40 of 40.
    // With both settings off, reaching the total does not close it.
    progress_->setAutoClose(false);
    progress_->setAutoReset(false);
    // Setting the minimum value starts the clock that Qt measures the minimum duration against.
    progress_->setValue(0);
}

bool CEditorDialogs::StepProgress(int done)
{
    // Without a box there is nothing to cancel, so the work goes on.
    if (progress_.isNull()) return true;
    progress_->setValue(done);
    // Paints the windows and serves the DDE server. Until the modal progress dialog shows,
    // the user's clicks wait, so no command starts in the middle of this one.
    if (progress_->isVisible()) QApplication::processEvents();
    else QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // False means Stop was pressed. The box object remains until EndProgress.
    return !progress_->wasCanceled();
}

// The delete also clears the QPointer, so a repeated call does nothing.
void CEditorDialogs::EndProgress() { delete progress_.data(); }
