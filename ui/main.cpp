// The program's entry point: the Qt application, the platform services, and the start-up
// sequence of the application object with the main window.
#include "app/CDdeServerInstance.h"
#include "app/CJinglorApp.h"
#include "app/CJinglorDlgCore.h"
#include "app/CommandLine.h"
#include "app/StartupSwitches.h"
#include "library/MediaKinds.h"
#include "platform/posix/AllocatorPolicy.h"
#include "platform/posix/CDdeClient.h"
#include "platform/posix/CPosixFileSystem.h"
#include "platform/posix/CSystemClock.h"
#include "platform/qt/CAutomation.h"
#include "platform/qt/CDdeServer.h"
#include "platform/qt/CMprisPlayer.h"
#include "platform/qt/CMprisQuery.h"
#include "platform/qt/CProcessControl.h"
#include "platform/qt/CQtTimerService.h"
#include "platform/qt/CQtTrash.h"
#include "platform/qt/CTerminationSignals.h"
#include "platform/sequencer/CMciSequencer.h"
#include "ui/common/CQtPrompter.h"
#include "ui/main/CJinglorDlg.h"

#include <QApplication>
#include <QDBusConnection>
#include <QStandardPaths>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

QtMessageHandler previousMessageHandler = nullptr;

// Qt aborts, with a core dump, a program whose windowing system cannot start: no display to
// connect to, a display not yet taking connections, a missing platform plugin. Nothing has
// been read or written by then and Qt has already said what is wrong, so the program just
// ends with a failure status, as for any other start-up error.
void EndOnPlatformFailure(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (previousMessageHandler) previousMessageHandler(type, context, text);
    if (type == QtFatalMsg) std::_Exit(EXIT_FAILURE);
}

}  // namespace

int main(int argc, char** argv)
{
    // Answered before Qt starts, so they work with no display at all (a terminal, a
    // package's checks).
    switch (InfoSwitchOf(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc))) {
    case EInfoSwitch::Version: std::fputs(VersionText().c_str(), stdout); return 0;
    case EInfoSwitch::Help: std::fputs(HelpText().c_str(), stdout); return 0;
    case EInfoSwitch::None: break;
    }
    // Before anything large is allocated: the arrays a big playlist passes through at
    // start-up must not stay resident once they are freed.
    KeepLargeBlocksReturnable();
    previousMessageHandler = qInstallMessageHandler(EndOnPlatformFailure);
    QApplication app(argc, argv);
    // From here on a fatal message is a fault of the program: it aborts as Qt does.
    qInstallMessageHandler(previousMessageHandler);
    // Message boxes shown before the main window must not end the program when closed.
    QApplication::setQuitOnLastWindowClosed(false);

    // The command line as the program reads it: its own path as started (links kept), then
    // the arguments, joined by blanks.
    std::error_code ec;
    const std::string cwd = std::filesystem::current_path(ec).string();
    const char* pathList = std::getenv("PATH");
    const std::string programPath =
        ProgramPathAsStarted(argc > 0 ? argv[0] : "", cwd, pathList ? pathList : "",
                             [](const std::string& p) { return ::access(p.c_str(), X_OK) == 0; });
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const std::string commandLine = BuildCommandLine(programPath, args);

    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    CPosixFileSystem fs{GetFileType};
    CQtPrompter prompter;
    CAutomation automation(QDBusConnection::sessionBus(), QString::fromStdString(programPath),
                           dataHome);
    CDdeServer server;
    CDdeServerInstance dde(server);
    CDdeClient client;

    SAppServices services;
    services.platform = SPlatform{&fs, &prompter};
    services.automation = &automation;
    services.dde = &dde;
    services.ddeClient = &client;
    services.namesProgram = [programPath](const std::string& candidate) {
        return !programPath.empty() && candidate == programPath;
    };
    // An installed copy (its desktop entry installed beside it, in ../share/applications)
    // keeps its files in the per-user data folder even where its folder could be written
    // (by root): a shared program folder is no place for one user's playlist.
    services.isInstalled = [](const std::string& dir) {
        const std::string entry =
            dir + "/../share/applications/" + CMprisPlayer::kDesktopEntry + ".desktop";
        return ::access(entry.c_str(), F_OK) == 0;
    };
    services.canWrite = [isInstalled = services.isInstalled](const std::string& dir) {
        return ::access(dir.c_str(), W_OK) == 0 && !isInstalled(dir);
    };
    services.dataHome = dataHome.toStdString();

    // The rest of the real platform the main window runs on.
    CSystemClock clock;
    CQtTimerService timers;
    CMciSequencer sequencer;
    CProcessControl processes;
    CMprisQuery playerQuery;
    CQtTimerService splashTimers;
    CQtTrash trash;
    SJinglorDlgPlatform window;
    window.fs = &fs;
    window.prompter = &prompter;
    window.clock = &clock;
    window.timers = &timers;
    window.mci = &sequencer;
    window.processes = &processes;
    window.playerQuery = &playerQuery;
    window.splashTimers = &splashTimers;
    window.trash = &trash;

    // A logout, a service stop or Ctrl+C: Exit without its dialogs, our socket removed, and
    // the process ends there, with status 0.
    CTerminationSignals termination;
    CJinglorDlg* mainWindow = nullptr;
    QObject::connect(&termination, &CTerminationSignals::Received, [&](int) {
        prompter.SetQuiet(true);
        if (mainWindow) mainWindow->Core().ExitOnSignal();
        server.UnregisterService();
        CTerminationSignals::EndProcess(0);
    });

    CJinglorApp jinglor(services);
    const bool ran = jinglor.InitInstance(commandLine, [&](CMircChannel& channel) {
        auto dlg = std::make_unique<CJinglorDlg>(channel, window, &automation);
        mainWindow = dlg.get();
        return dlg;
    });
    mainWindow = nullptr;
    return ran ? 0 : 1;
}
