// CJinglorApp: the application object. It runs the start-up sequence in its fixed order
// (automation, main window object, program directory, DDE service "Jinglor", mIRC service
// name), runs the main window for the whole working life of the program and tears down.
//
// It owns the command channel, which holds the process-wide DDE and mIRC values.
#pragma once

#include "app/CommandLine.h"
#include "mirc/CMircChannel.h"
#include "platform/SPlatform.h"

#include <functional>
#include <memory>
#include <string>

class IAutomationLayer;
class IDdeClient;
class IDdeInstance;
class IMainWindow;

inline constexpr const char* kJinglorServiceName = "Jinglor";

struct SAppServices {
    SPlatform platform;
    IAutomationLayer* automation = nullptr;  // null: no automation layer at all
    IDdeInstance* dde = nullptr;             // null: no DDE
    IDdeClient* ddeClient = nullptr;
    FPathTest namesProgram;  // the candidate path is the program's own file
    FPathTest canWrite;      // the folder can be written
    FPathTest isInstalled;   // the folder is an installed copy's: nothing of the user's is there
    std::string dataHome;    // the per-user data folder, for a program folder we cannot write
};

using FMainWindowFactory = std::function<std::unique_ptr<IMainWindow>(CMircChannel& channel)>;

class CJinglorApp {
public:
    explicit CJinglorApp(SAppServices services);
    ~CJinglorApp();

    // The whole run. False when the automation layer could not be initialised: the process
    // ends without a window. True once the main window has run and everything is shut down.
    bool InitInstance(const std::string& commandLine, const FMainWindowFactory& createMainWindow);

    CMircChannel& Channel() { return channel_; }
    const std::string& ProgramDirectory() const { return programDirectory_; }
    // Non-null while the main window exists.
    IMainWindow* MainWindow() const { return mainWindow_.get(); }

private:
    void MakeProgramDirectory(const std::string& dir);
    // The program folder `from` cannot be written and `to` is used instead: when `to` has
    // no settings yet it starts from a copy of those in `from`, and the user is told once.
    void AdoptProgramFolderFiles(const std::string& from, const std::string& to);

    SAppServices services_;
    CMircChannel channel_;
    std::unique_ptr<IMainWindow> mainWindow_;
    std::string programDirectory_;
};
