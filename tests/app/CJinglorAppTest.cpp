// The start-up sequence: its order, the automation and DDE failures, the program directory
// and the mIRC service name handed to the command channel.
#include "fakes/CFakeDdeClient.h"
#include "fakes/CFakePrompter.h"
#include "fakes/TempFolder.h"

#include "app/CDdeServerInstance.h"
#include "app/CJinglorApp.h"
#include "app/CListingPrefetch.h"
#include "app/IDdeInstance.h"
#include "app/IMainWindow.h"
#include "library/MediaKinds.h"
#include "platform/IAutomationLayer.h"
#include "platform/posix/CPosixFileSystem.h"
#include "support/TextFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Log = std::vector<std::string>;

// Every call lands in a log shared with the other fakes, so one list shows the order of steps
// across collaborators. The log is held by reference and must outlive this object.
class CFakeAutomation final : public IAutomationLayer {
public:
    explicit CFakeAutomation(Log& log) : log_(log) {}
    // Read at the moment of the call, so a test may clear it any time before InitInstance to take
    // the failure path.
    bool initializes = true;
    bool Initialize() override
    {
        log_.push_back("automation init");
        return initializes;
    }
    void RegisterClassFactories() override { log_.push_back("automation factories"); }
    void UpdateRegistry() override { log_.push_back("automation registry"); }
    // Not logged, so asking for clients adds no entry to the lists the tests compare.
    bool HasClients() const override { return false; }

private:
    Log& log_;
};

// Answers with the preset result and keeps the handler it was offered, even when that result is a
// failure. The handler is borrowed from the window, which is deleted before InitInstance returns,
// so afterwards a test may compare the pointer but must not call through it.
class CFakeDdeInstance final : public IDdeInstance {
public:
    explicit CFakeDdeInstance(Log& log) : log_(log) {}
    EDdeInitResult result = EDdeInitResult::Ok;
    IDdeHandler* handler = nullptr;
    EDdeInitResult Initialize(const std::string& service, IDdeHandler* h) override
    {
        // The service name is part of the entry, so matching "dde init Jinglor" checks the
        // registered name together with the order.
        log_.push_back("dde init " + service);
        handler = h;
        return result;
    }
    void Uninitialize() override { log_.push_back("dde shutdown"); }

private:
    Log& log_;
};

class CNullHandler final : public IDdeHandler {
public:
    std::optional<std::string> OnRequest(const std::string&, const std::string&) override
    {
        return {};
    }
    bool OnPoke(const std::string&, const std::string&, const std::string&) override
    {
        return true;
    }
};

// Logs its own creation and deletion, which makes its lifetime visible beside the DDE steps. The
// DDE handler is a member, so the service has to be shut down before this window is destroyed.
class CFakeMainWindow final : public IMainWindow {
public:
    CFakeMainWindow(Log& log, CMircChannel& channel) : log_(log), channel_(channel)
    {
        log_.push_back("window created");
    }
    ~CFakeMainWindow() override { log_.push_back("window deleted"); }
    void SetProgramDirectory(const std::string& dir) override
    {
        log_.push_back("window dir " + dir);
    }
    void SetStartupListing(CListingPrefetch* given) override { listing = given; }
    IDdeHandler* DdeHandler() override { return &handler_; }
    // Returns at once in place of a message loop. Whatever a test wants to know about the running
    // window has to be captured inside this call, because the window is gone when InitInstance
    // returns.
    int RunModal() override
    {
        // Needs both pointers: a test that leaves `listed` null gets no listing, whatever the
        // application handed over.
        if (listing != nullptr && listed != nullptr) *listed = listing->ListDirectory(listFolder);
        // What the window sees of the process-wide values while it runs.
        log_.push_back("window runs, service '" + channel_.GetServiceName() + "', dde " +
                       (channel_.HasClient() ? "up" : "down"));
        // Sent whether or not a service name or a client is present. The tests look at
        // client_.pokes to see if the command went out.
        channel_.SendMircCommand(channel_.GetServiceName(), "/jg_DDEstartup");
        return 0;
    }
    CNullHandler handler_;
    CListingPrefetch* listing = nullptr;
    // Listed through `listing` when it runs, into `listed` (which outlives the window).
    std::string listFolder;
    std::vector<std::string>* listed = nullptr;

private:
    Log& log_;
    CMircChannel& channel_;
};

class JinglorAppTest : public ::testing::Test {
protected:
    // Describes a plain start: one known program path, writable folders and a data home inside the
    // temporary folder. Tests take the returned struct and change single fields. Its pointers
    // refer to fixture members, so an application built from it must not outlive the fixture.
    SAppServices Services()
    {
        SAppServices s;
        s.platform = SPlatform{&fs_, &prompter_};
        s.automation = &automation_;
        s.dde = &dde_;
        s.ddeClient = &client_;
        // The path is compared as text, so no file has to exist there. A command line with another
        // path, such as "/elsewhere/jinglor", is not recognised as the program.
        s.namesProgram = [](const std::string& p) { return p == "/opt/jg/jinglor"; };
        s.canWrite = [](const std::string&) { return true; };
        s.dataHome = folder_.Dir() + "share";
        return s;
    }
    // Hands ownership of the window to the application and keeps a raw pointer in window_. That
    // pointer is good only until the window is deleted, which happens inside InitInstance.
    FMainWindowFactory Factory()
    {
        return [this](CMircChannel& channel) {
            auto w = std::make_unique<CFakeMainWindow>(log_, channel);
            window_ = w.get();
            return w;
        };
    }

    // Declared ahead of the fakes that refer to it, so it is built before them and destroyed after
    // them.
    Log log_;
    CTempFolder folder_;
    CPosixFileSystem fs_{GetFileType};
    CFakePrompter prompter_;
    CFakeAutomation automation_{log_};
    CFakeDdeInstance dde_{log_};
    CFakeDdeClient client_;
    CFakeMainWindow* window_ = nullptr;
};

TEST_F(JinglorAppTest, TheDirectoryListIsBeingListedForTheWindowBeforeItIsMade)
{
    const std::string program = folder_.Dir() + "prog/";
    const std::string music = folder_.Dir() + "music/";
    std::filesystem::create_directories(program);
    std::filesystem::create_directories(music);
    WriteText(program + "Jinglor.ini", "ShowSplash=0\r\nDirListItem=" + music + "\r\n");
    // Created in the reverse of the expected order, so the result cannot match merely by following
    // the order of creation.
    for (const char* name : {"b.mid", "a.mid"}) WriteText(music + name, "MThd");
    SAppServices services = Services();
    services.namesProgram = [&](const std::string& p) { return p == program + "jinglor"; };
    CJinglorApp app(services);
    const FMainWindowFactory factory = Factory();
    // Starts with a marker entry, so a window that is never given a listing fails the final
    // comparison instead of leaving a plausible empty list.
    std::vector<std::string> listed{"not listed"};
    // Wraps the common factory to set the folder and the result vector before the window runs. The
    // call to factory has to come first because it is what sets window_.
    EXPECT_TRUE(app.InitInstance(program + "jinglor", [&](CMircChannel& channel) {
        auto window = factory(channel);
        window_->listFolder = music;
        window_->listed = &listed;
        return window;
    }));
    EXPECT_EQ(listed, (std::vector<std::string>{"a.mid", "b.mid"}));
}

TEST_F(JinglorAppTest, NormalStartRunsEveryStepInOrder)
{
    CJinglorApp app(Services());
    EXPECT_TRUE(app.InitInstance("/opt/jg/jinglor mIRC", Factory()));
    // The whole log is compared, so an extra step fails as well as a misplaced one. The DDE
    // service goes down before the window is deleted because requests are served by a handler
    // inside that window.
    EXPECT_EQ(log_, (Log{
                        "automation init",
                        "automation registry",
                        "window created",
                        "window dir /opt/jg/",
                        "dde init Jinglor",
                        "window runs, service 'mIRC', dde up",
                        "dde shutdown",
                        "window deleted",
                    }));
    EXPECT_TRUE(prompter_.prompts.empty());
    EXPECT_EQ(app.ProgramDirectory(), "/opt/jg/");
    EXPECT_EQ(app.MainWindow(), nullptr);
    // The service is served by the window's handler, and the window's send went out.
    ASSERT_EQ(client_.pokes.size(), 1u);
    EXPECT_EQ(client_.pokes[0].service, "mIRC");
    // The window still saw a client while it ran ("dde up"), so this shows the channel was
    // disconnected during the shutdown.
    EXPECT_FALSE(app.Channel().HasClient());
    // What the option batch reports to the companion script.
    EXPECT_EQ(app.Channel().GetProgramVersion(), "7.17");
}

TEST_F(JinglorAppTest, TheDdeServiceReachesTheMainWindow)
{
    IDdeHandler* seen = nullptr;
    CJinglorApp app(Services());
    app.InitInstance("/opt/jg/jinglor", [&](CMircChannel& channel) {
        auto w = std::make_unique<CFakeMainWindow>(log_, channel);
        seen = w->DdeHandler();
        return w;
    });
    EXPECT_EQ(dde_.handler, seen);
    EXPECT_NE(seen, nullptr);
}

TEST_F(JinglorAppTest, StartedByTheAutomationSystemOnlyOffersTheFactory)
{
    CJinglorApp app(Services());
    app.InitInstance("/opt/jg/jinglor -Embedding", Factory());
    ASSERT_GE(log_.size(), 2u);
    // A normal start logs "automation registry" in this position. Here offering the class
    // factories takes its place.
    EXPECT_EQ(log_[1], "automation factories");
    // The empty name shows that "-Embedding" is not mistaken for an mIRC service name, although it
    // stands where "mIRC" stands in a normal start.
    EXPECT_EQ(log_[5], "window runs, service '', dde up");
}

TEST_F(JinglorAppTest, AutomationFailureEndsTheProgramWithoutAWindow)
{
    automation_.initializes = false;
    CJinglorApp app(Services());
    EXPECT_FALSE(app.InitInstance("/opt/jg/jinglor mIRC", Factory()));
    // A single entry proves that neither the registry step, the window nor DDE was reached after
    // the failure.
    EXPECT_EQ(log_, (Log{"automation init"}));
    EXPECT_EQ(prompter_.Texts(),
              (std::vector<std::string>{"OLE initialization failed.  Make sure that the OLE "
                                        "libraries are the correct version."}));
}

TEST_F(JinglorAppTest, EachDdeFailureShowsItsOneMessageAndTheWindowStillRuns)
{
    const std::pair<EDdeInitResult, const char*> cases[] = {
        {EDdeInitResult::DllUsage, "Failed to initialize DDE!  DLL Usage Problem."},
        {EDdeInitResult::InvalidParameter,
         "Failed to initialize DDE!  DdeInitialize() received an invalid parameter."},
        {EDdeInitResult::SysError, "Failed to initialize DDE!  System Error."},
    };
    for (const auto& [result, text] : cases) {
        SCOPED_TRACE(text);
        // The fakes belong to the fixture and live through the loop, so what the previous case
        // recorded is cleared before the next application starts.
        log_.clear();
        prompter_.prompts.clear();
        client_.pokes.clear();
        dde_.result = result;
        CJinglorApp app(Services());
        // Still true: unlike an automation failure, a DDE failure does not end the start.
        EXPECT_TRUE(app.InitInstance("/opt/jg/jinglor mIRC", Factory()));
        ASSERT_EQ(prompter_.prompts.size(), 1u);
        EXPECT_EQ(prompter_.prompts[0].text, text);
        EXPECT_EQ(prompter_.prompts[0].buttons, EPromptButtons::Ok);
        // The window runs; without DDE its sends to mIRC are dropped without a message.
        EXPECT_NE(std::find(log_.begin(), log_.end(), "window runs, service 'mIRC', dde down"),
                  log_.end());
        EXPECT_TRUE(client_.pokes.empty());
    }
}

// The socket stand-in refusing the service is a system error.
class CRefusingServer final : public IDdeServer {
public:
    bool accept = false;
    // Counts the calls, so a test can tell a service that was never withdrawn (0) from one
    // withdrawn exactly once (1).
    int unregistered = 0;
    std::string service;
    bool RegisterService(const std::string& s, IDdeHandler*) override
    {
        service = s;
        return accept;
    }
    void UnregisterService() override { ++unregistered; }
};

TEST_F(JinglorAppTest, ARefusedSocketIsTheSystemErrorMessage)
{
    CRefusingServer server;
    // The real DDE instance stands between the application and the fake server, so the test covers
    // the way from a refused registration to the message shown.
    CDdeServerInstance instance(server);
    SAppServices s = Services();
    s.dde = &instance;
    CJinglorApp app(s);
    EXPECT_TRUE(app.InitInstance("/opt/jg/jinglor", Factory()));
    EXPECT_EQ(server.service, "Jinglor");
    EXPECT_EQ(prompter_.Texts(),
              (std::vector<std::string>{"Failed to initialize DDE!  System Error."}));
    // A registration that was refused must not be withdrawn.
    EXPECT_EQ(server.unregistered, 0);

    // The same instance and server are used again, now accepting. The first run added nothing to
    // the counter, so the 1 expected below comes from this second run.
    server.accept = true;
    prompter_.prompts.clear();
    CJinglorApp again(s);
    again.InitInstance("/opt/jg/jinglor", Factory());
    EXPECT_TRUE(prompter_.prompts.empty());
    EXPECT_EQ(server.unregistered, 1);
}

TEST_F(JinglorAppTest, NoProgramPathMeansTheCurrentDirectory)
{
    CJinglorApp app(Services());
    app.InitInstance("/elsewhere/jinglor mIRC", Factory());
    EXPECT_EQ(app.ProgramDirectory(), "");
    // Entry 3 is the window directory step. Nothing follows the space because the directory is
    // empty.
    EXPECT_EQ(log_[3], "window dir ");
}

TEST_F(JinglorAppTest, AReadOnlyProgramDirectoryMovesToTheUserDataFolder)
{
    SAppServices s = Services();
    // The folder is compared with its trailing slash, the form in which the application asks.
    // Other folders stay writable, among them the per-user one.
    s.canWrite = [](const std::string& dir) { return dir != "/opt/jg/"; };
    CJinglorApp app(s);
    app.InitInstance("/opt/jg/jinglor mIRC", Factory());
    const std::string expected = folder_.Dir() + "share/jinglor/";
    EXPECT_EQ(app.ProgramDirectory(), expected);
    EXPECT_EQ(app.Channel().BatchPath(), expected + "jgt_out.tmp");
    // Nothing in the test creates this folder, so the start itself must have done so.
    EXPECT_TRUE(std::filesystem::is_directory(expected));
    EXPECT_EQ(log_[3], "window dir " + expected);
}

// A read-only program folder that holds the user's settings: the per-user folder starts
// from a copy of them (and the ignore list and Queue beside them), and says so once, naming
// both folders; a later start finds its own settings and says nothing.
TEST_F(JinglorAppTest, AReadOnlyProgramFolderHandsItsSettingsToTheUserDataFolder)
{
    const std::string program = folder_.Dir() + "opt/jg/";
    std::filesystem::create_directories(program);
    const std::string ini = "PlayListFile=/music/mine.jgm\r\nShowSplash=0\r\n";
    WriteText(program + "Jinglor.ini", ini);
    WriteText(program + "jgreqign.lst", "x.mid\r\n");
    SAppServices s = Services();
    s.namesProgram = [program](const std::string& p) { return p == program + "jinglor"; };
    s.canWrite = [program](const std::string& dir) { return dir != program; };
    const std::string data = folder_.Dir() + "share/jinglor/";
    // The second pass builds a new application over the files the first one left, which is the
    // situation of a later start.
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        prompter_.prompts.clear();
        CJinglorApp app(s);
        app.InitInstance(program + "jinglor", Factory());
        EXPECT_EQ(app.ProgramDirectory(), data);
        EXPECT_EQ(ReadText(data + "Jinglor.ini"), ini);
        EXPECT_TRUE(std::filesystem::exists(data + "jgreqign.lst"));
        std::vector<std::string> notes;
        for (const auto& p : prompter_.prompts) notes.push_back(p.text);
        if (start == 0) {
            ASSERT_EQ(notes.size(), 1u);
            // The note is checked for the two folder names and not for its wording, so the text
            // may change freely.
            EXPECT_NE(notes[0].find(program), std::string::npos);
            EXPECT_NE(notes[0].find(data), std::string::npos);
        } else {
            EXPECT_TRUE(notes.empty());
        }
    }
}

// An installed copy's folder is not the user's: a Jinglor.ini found there is not adopted
// and nothing is said; the per-user folder starts with defaults.
TEST_F(JinglorAppTest, AnInstalledCopyAdoptsNothingFromItsFolder)
{
    const std::string program = folder_.Dir() + "usr/bin/";
    std::filesystem::create_directories(program);
    WriteText(program + "Jinglor.ini", "PlayListFile=/decoy.jgm\r\n");
    SAppServices s = Services();
    s.namesProgram = [program](const std::string& p) { return p == program + "jinglor"; };
    // This answer is what sets the test apart from the one before it: both folders are read-only
    // and hold a Jinglor.ini, but this one counts as installed.
    s.isInstalled = [program](const std::string& dir) { return dir == program; };
    s.canWrite = [program](const std::string& dir) { return dir != program; };
    const std::string data = folder_.Dir() + "share/jinglor/";
    CJinglorApp app(s);
    app.InitInstance(program + "jinglor", Factory());
    EXPECT_EQ(app.ProgramDirectory(), data);
    // The word occurs only in the program folder's ini file, so finding it here would mean the
    // settings had been copied.
    EXPECT_EQ(ReadText(data + "Jinglor.ini").find("decoy"), std::string::npos);
    EXPECT_TRUE(prompter_.prompts.empty());
}

}  // namespace
