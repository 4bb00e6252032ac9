// CJinglorApp: the start-up sequence and the tear-down.
#include "app/CJinglorApp.h"

#include "app/CListingPrefetch.h"
#include "app/IDdeInstance.h"
#include "app/IMainWindow.h"
#include "app/Version.h"
#include "platform/IAutomationLayer.h"
#include "platform/IFileSystem.h"
#include "platform/IPrompter.h"
#include "player/CConfigFile.h"

#include <memory>

CJinglorApp::CJinglorApp(SAppServices services)
    : services_(std::move(services)), channel_(services_.platform, kJinglorVersion)
{
}

CJinglorApp::~CJinglorApp() = default;

bool CJinglorApp::InitInstance(const std::string& commandLine,
                               const FMainWindowFactory& createMainWindow)
{
    IPrompter* prompter = services_.platform.prompter;
    const SCommandLineInfo info = ParseCommandLine(commandLine, services_.namesProgram);

    // 1. The automation layer.
    if (services_.automation && !services_.automation->Initialize()) {
        if (prompter)
            prompter->Error("OLE initialization failed.  Make sure that the OLE libraries are "
                            "the correct version.");
        return false;
    }

    // 3. Started by the automation system: offer the class factory; started normally:
    // repair the entries that let the system start us.
    if (services_.automation) {
        if (info.automation) services_.automation->RegisterClassFactories();
        else services_.automation->UpdateRegistry();
    }

    // The folders of the Directory List are listed from here on, while the window is made
    // and the configuration and the playlist are read: for a big collection that listing is
    // the longest step to the first answer. Reading is all that happens to the folder here;
    // it is made, and settings are brought into it, in step 6 as before.
    const std::string programDirectory =
        ChooseProgramDirectory(info.programDirectory, services_.canWrite, services_.dataHome);
    IFileSystem* fs = services_.platform.fs;
    std::unique_ptr<CListingPrefetch> listing;
    if (fs != nullptr && fs->ListsOnAnyThread())
        listing = std::make_unique<CListingPrefetch>(
            *fs, CConfigFile(programDirectory).ReadDirectoryList(fs));

    // 4. The main window object, before the service is announced: DDE calls may arrive from
    // its first message on.
    mainWindow_ = createMainWindow ? createMainWindow(channel_) : nullptr;

    // 5. No DDE instance yet.
    channel_.SetClient(nullptr);

    // 6. The program directory.
    programDirectory_ = programDirectory;
    if (programDirectory_ != info.programDirectory) {
        MakeProgramDirectory(programDirectory_);
        // An installed copy's folder holds nothing of the user's; a folder the user merely
        // cannot write (a read-only share, a CD) may hold their settings.
        if (!services_.isInstalled || !services_.isInstalled(info.programDirectory))
            AdoptProgramFolderFiles(info.programDirectory, programDirectory_);
    }
    channel_.SetProgramDirectory(programDirectory_);
    if (mainWindow_) {
        mainWindow_->SetProgramDirectory(programDirectory_);
        mainWindow_->SetStartupListing(listing.get());
    }

    // 7. The DDE instance and the service "Jinglor". A failure is told once and the program
    // runs on without a service; sends to mIRC are then dropped.
    if (services_.dde) {
        const EDdeInitResult result = services_.dde->Initialize(
            kJinglorServiceName, mainWindow_ ? mainWindow_->DdeHandler() : nullptr);
        if (result == EDdeInitResult::Ok) channel_.SetClient(services_.ddeClient);
        else if (prompter)
            prompter->Ask({DdeInitFailureText(result), EPromptButtons::Ok, EPromptIcon::None});
    }

    // 8. The mIRC service name.
    if (!info.mircServiceName.empty()) channel_.SetServiceName(info.mircServiceName);

    // 9. The main window, modally, for the whole run.
    if (mainWindow_) mainWindow_->RunModal();

    listing.reset();

    // 10. Tear down.
    if (services_.dde) services_.dde->Uninitialize();
    channel_.SetClient(nullptr);
    mainWindow_.reset();
    return true;
}

void CJinglorApp::AdoptProgramFolderFiles(const std::string& from, const std::string& to)
{
    IFileSystem* fs = services_.platform.fs;
    if (!fs || from.empty() || fs->FileExists(to + "Jinglor.ini")) return;
    // The settings found beside the program are the user's; the per-user folder starts
    // from them (and their ignore list and Queue) instead of defaults.
    std::string bytes;
    if (!fs->ReadFile(from + "Jinglor.ini", bytes) ||
        !fs->WriteFileAtomic(to + "Jinglor.ini", bytes))
        return;
    for (const char* name : {"jgreqign.lst", "jg_temp.cue"}) {
        std::string more;
        if (!fs->FileExists(to + name) && fs->ReadFile(from + name, more))
            fs->WriteFileAtomic(to + name, more);
    }
    if (services_.platform.prompter)
        services_.platform.prompter->Info("NOTE: Jinglor cannot write to its program folder " +
                                          from + ", so it now keeps its files in " + to +
                                          ".  The settings in " + from +
                                          "Jinglor.ini were copied there.");
}

void CJinglorApp::MakeProgramDirectory(const std::string& dir)
{
    IFileSystem* fs = services_.platform.fs;
    if (!fs) return;
    // The per-user data folder may not exist yet on a fresh account: make every level.
    for (std::string::size_type i = 1; i <= dir.size(); ++i) {
        if (i == dir.size() || dir[i] == '/') {
            const std::string level = dir.substr(0, i);
            if (!fs->DirectoryExists(level)) fs->CreateDirectory(level);
        }
    }
}
