// The two setup wizards put together from their pages, and the program's own dialogs behind
// the pages' steps.
#include "ui/wizard/SetupWizards.h"

#include "app/CDlgPlayListEditorCore.h"
#include "ui/common/FileDialogs.h"
#include "ui/common/PlayerPrograms.h"
#include "ui/common/TextCodec.h"
#include "ui/editor/CEditorDialogs.h"
#include "ui/help/CHelpWindow.h"
#include "ui/options/CDlgSearchDirSetup.h"
#include "ui/options/CDlgSelectDirTree.h"
#include "ui/wizard/CWizSetup_FirstTime.h"
#include "ui/wizard/CWizSetup_NewMPL.h"
#include "ui/wizard/CWiz_OptDirList.h"
#include "ui/wizard/CWiz_OptFileTypes.h"
#include "ui/wizard/CWiz_OptGeneral.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Builds the two setup wizards and runs them modally, reporting whether they ended with Finish.
// CompleteServices first fills the callbacks the caller left unset with the program's own dialogs;
// the sheet is then built around them, gets its pages in order and is handed to Run. The
// new-playlist, directory, file type and general pages are common to both wizards, and the
// first-time setup puts one more in front.
std::string OpenFileDialog(QWidget* parent, const SWizardFileDialog& dialog)
{
    return FromQString(
        AskOpenFileName(parent, ToQString(dialog.caption), QString(), dialog.filters));
}

// Fills the members the caller left empty with the program's own dialogs.
SWizardServices CompleteServices(SWizardServices services, IPrompter& prompter)
{
    if (!services.askOpenFileName) services.askOpenFileName = &OpenFileDialog;
    if (!services.locatePlayer)
        services.locatePlayer = [](QWidget* parent, const std::string& caption, int kind,
                                   const std::string& current) {
            return FromQString(
                BrowseForPlayer(parent, ToQString(caption), kind, ToQString(current)));
        };
    if (!services.searchDirSetup)
        services.searchDirSetup = [&prompter](QWidget* parent, CJinglorSettings& settings) {
            // The page takes the dialog's copy back however it closed.
            CDlgSearchDirSetup dialog(settings, &prompter, parent);
            dialog.exec();
            settings = dialog.Settings();
        };
    if (!services.selectDirectory)
        services.selectDirectory = [](QWidget* parent, const std::string& start) {
            CDlgSelectDirTree dialog(parent, start);
            // Cancelling gives an empty path.
            return dialog.exec() == QDialog::Accepted ? dialog.GetPath() : std::string();
        };
    if (!services.scanForNewFilesAndImport)
        services.scanForNewFilesAndImport =
            [&prompter](QWidget* parent, const CJinglorSettings& settings, CPlayList& playlist) {
                // The editor as an engine with no window: its scan dialog and its messages open
                // over the wizard, and what it found is added without the list of new files.
                CDlgPlayListEditorCore editor(SPlatform{playlist.GetPlatform().fs, &prompter});
                CEditorDialogs dialogs(parent, &prompter);
                editor.SetDialogs(&dialogs);
                editor.SetSettings(settings);
                editor.SetPlayList(playlist);
                // Has to be set before the scan starts, as do the dialogs, settings and playlist
                // above.
                editor.SetQuietScan(true);
                editor.ScanForNewFiles();
                editor.AskImportQuestion();
                // Runs however the scan and the question ended. The settings are const here, so
                // only the playlist is written back.
                playlist.Assign(editor.PlayList());
            };
    if (!services.help)
        services.help = [](QWidget* parent) { ShowHelp(parent, QStringLiteral("wizard")); };
    return services;
}

bool Run(CWizardSheet& sheet, SSetupWizardOptions& options)
{
    // No page has had OnSetActive yet. RunModal goes back to the first page and to NextOnly
    // afterwards, so a page or button state set in this callback doesn't last.
    if (options.onOpen) options.onOpen(sheet);
    return sheet.RunModal();
}

QString MusicFolder(const SSetupWizardOptions& options)
{
    // The flag tells an empty folder given on purpose from none given: with it set, an empty text
    // is passed on and the desktop isn't asked.
    return options.musicFolderSet ? options.musicFolder : DesktopMusicFolder();
}

}  // namespace

QString DesktopMusicFolder()
{
    const QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    if (music.isEmpty()) return QString();
    const QFileInfo info(music);
    if (!info.isDir()) return QString();
    // Canonical paths resolve symbolic links, so a music folder that is only a link to the home
    // folder is turned down too. They are empty for a missing path, which the isDir test has
    // already ruled out.
    if (QDir(music).canonicalPath() == QDir::home().canonicalPath()) return QString();
    // Returns the path as configured, with its links unresolved.
    return info.absoluteFilePath();
}

bool RunFirstTimeSetupWizard(QWidget* parent, CJinglorSettings& settings, CPlayList& playlist,
                             IPrompter& prompter, SSetupWizardOptions options)
{
    // Only the services are moved out of the options; the music folder and onOpen are still read
    // further down.
    CWizardSheet sheet(CompleteServices(std::move(options.services), prompter), parent);
    // The directory page's id is passed in because this page comes two places before it: as a jump
    // target the id resolves to index 2, past the new-playlist page at index 1.
    sheet.AddPage(new CWizSetup_FirstTime(settings, playlist, sheet, CWiz_OptDirList::kDialogId));
    sheet.AddPage(new CWizSetup_NewMPL(playlist));
    sheet.AddPage(new CWiz_OptDirList(settings, playlist, sheet, prompter, MusicFolder(options)));
    sheet.AddPage(new CWiz_OptFileTypes(settings, sheet));
    sheet.AddPage(new CWiz_OptGeneral(settings, sheet, prompter));
    return Run(sheet, options);
}

bool RunNewPlayListWizard(QWidget* parent, CJinglorSettings& settings, CPlayList& playlist,
                          IPrompter& prompter, SSetupWizardOptions options)
{
    // The sheet lives only for this call and deletes its pages on return, so the pages made with
    // new below need no delete.
    CWizardSheet sheet(CompleteServices(std::move(options.services), prompter), parent);
    sheet.AddPage(new CWizSetup_NewMPL(playlist));
    sheet.AddPage(new CWiz_OptDirList(settings, playlist, sheet, prompter, MusicFolder(options)));
    sheet.AddPage(new CWiz_OptFileTypes(settings, sheet));
    sheet.AddPage(new CWiz_OptGeneral(settings, sheet, prompter));
    return Run(sheet, options);
}
