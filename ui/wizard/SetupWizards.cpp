// The two setup wizards put together from their pages, and the program's own dialogs behind
// the pages' steps.
#include "ui/wizard/SetupWizards.h"

#include "ui/common/PlayerPrograms.h"
#include "ui/common/TextCodec.h"
#include "ui/help/CHelpWindow.h"
#include "ui/wizard/CWizSetup_FirstTime.h"
#include "ui/wizard/CWizSetup_NewMPL.h"
#include "ui/wizard/CWiz_OptDirList.h"
#include "ui/wizard/CWiz_OptFileTypes.h"
#include "ui/wizard/CWiz_OptGeneral.h"
#include "ui/options/CDlgSearchDirSetup.h"
#include "ui/options/CDlgSelectDirTree.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// A Qt filter from a (description, pattern) pair; "*.*" names every file.
QString FilterText(const std::pair<std::string, std::string>& filter)
{
    QString patterns = QString::fromStdString(filter.second);
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    if (patterns == QLatin1String("*.*")) patterns = QStringLiteral("*");
    return QString::fromStdString(filter.first) + QStringLiteral(" (") + patterns + QLatin1Char(')');
}

std::string OpenFileDialog(QWidget* parent, const SWizardFileDialog& dialog)
{
    QFileDialog box(parent, ToQString(dialog.caption));
    box.setObjectName(QStringLiteral("fileDialog"));
    box.setOption(QFileDialog::DontUseNativeDialog, true);
    box.setAcceptMode(QFileDialog::AcceptOpen);
    box.setFileMode(QFileDialog::ExistingFile);
    QStringList filters;
    for (const auto& f : dialog.filters) filters << FilterText(f);
    box.setNameFilters(filters);
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty()) return std::string();
    return FromQString(box.selectedFiles().front());
}

// Fills the members the caller left empty with the program's own dialogs.
SWizardServices CompleteServices(SWizardServices services, IPrompter& prompter)
{
    if (!services.askOpenFileName) services.askOpenFileName = &OpenFileDialog;
    if (!services.locatePlayer)
        services.locatePlayer = [](QWidget* parent, const std::string& caption, int kind,
                                   const std::string& current) {
            return FromQString(BrowseForPlayer(parent, ToQString(caption), kind, ToQString(current)));
        };
    if (!services.searchDirSetup)
        services.searchDirSetup = [&prompter](QWidget* parent, CJinglorSettings& settings) {
            // The page takes the dialog's copy back however it closed.
            CDlgSearchDirSetup dialog(settings, &prompter, parent);
            dialog.exec();
            settings = dialog.Settings();
        };
    if (!services.selectDirectory)
        services.selectDirectory = [](QWidget* parent) {
            CDlgSelectDirTree dialog(parent);
            return dialog.exec() == QDialog::Accepted ? dialog.GetPath() : std::string();
        };
    if (!services.help)
        services.help = [](QWidget* parent) { ShowHelp(parent, QStringLiteral("wizard")); };
    return services;
}

bool Run(CWizardSheet& sheet, SSetupWizardOptions& options)
{
    if (options.onOpen) options.onOpen(sheet);
    return sheet.RunModal();
}

QString MusicFolder(const SSetupWizardOptions& options)
{
    return options.musicFolderSet ? options.musicFolder : DesktopMusicFolder();
}

}  // namespace

QString DesktopMusicFolder()
{
    const QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    if (music.isEmpty()) return QString();
    const QFileInfo info(music);
    if (!info.isDir()) return QString();
    if (QDir(music).canonicalPath() == QDir::home().canonicalPath()) return QString();
    return info.absoluteFilePath();
}

bool RunFirstTimeSetupWizard(QWidget* parent, CJinglorSettings& settings, CPlayList& playlist,
                             IPrompter& prompter, SSetupWizardOptions options)
{
    CWizardSheet sheet(CompleteServices(std::move(options.services), prompter), parent);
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
    CWizardSheet sheet(CompleteServices(std::move(options.services), prompter), parent);
    sheet.AddPage(new CWizSetup_NewMPL(playlist));
    sheet.AddPage(new CWiz_OptDirList(settings, playlist, sheet, prompter, MusicFolder(options)));
    sheet.AddPage(new CWiz_OptFileTypes(settings, sheet));
    sheet.AddPage(new CWiz_OptGeneral(settings, sheet, prompter));
    return Run(sheet, options);
}
