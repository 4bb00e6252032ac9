// BridgeFixture: a main window's worth of state around a CMircBridge, on fakes.
#pragma once

#include "fakes/CFakeClock.h"
#include "fakes/CFakeDdeClient.h"
#include "fakes/CFakePlayerView.h"
#include "fakes/CFakePrompter.h"
#include "fakes/CFakeQueueView.h"
#include "fakes/CMemoryFileSystem.h"
#include "library/CPlayList.h"
#include "library/CQueueList.h"
#include "mirc/CMircBridge.h"
#include "mirc/CMircChannel.h"
#include "mirc/IBridgeHost.h"
#include "player/CFakePlayEngine.h"
#include "player/CIgnoreList.h"
#include "player/CJinglorSettings.h"
#include "player/CPlayScheduler.h"

#include <string>
#include <vector>

// Counts or records what the bridge asks of the window and does nothing else, so a test can read
// the requests afterwards. Only titles feeds back into the bridge, through ShowsTitles.
class CFakeBridgeHost final : public IBridgeHost {
public:
    std::vector<std::string> reselected;
    bool titles = false;
    int raised = 0;
    int clears = 0;
    bool ShowsTitles() const override { return titles; }
    void RebuildTreeAndSelect(const std::string& name) override { reselected.push_back(name); }
    void BringToForeground() override { ++raised; }
    void ClearQueueAsking() override { ++clears; }
};

// The order of the members matters: they are built from top to bottom, and the later ones are
// handed the earlier ones. The scheduler needs the engine, view, clock and timers above it, and
// the bridge needs nearly all of them. Destruction runs the other way, so nothing outlives what it
// was given.
struct BridgeFixture {
    // Has to agree with the program directory set in the constructor, since Batch() looks the file
    // up by this path.
    static constexpr const char* kBatch = "/prog/jgt_out.tmp";

    CMemoryFileSystem fs;
    CFakePrompter prompter;
    SPlatform platform{&fs, &prompter};
    CJinglorSettings settings{platform};
    CPlayList playlist{platform};
    CQueueList queue{platform};
    CFakeQueueView queueView{queue};
    CIgnoreList ignore{platform};
    CFakePlayEngine engine;
    CFakePlayerView view;
    CFakeClock clock;
    CFakeTimers timers;
    CPlayScheduler scheduler{
        {engine, view, clock, timers, prompter, fs, playlist, queue, settings}};
    CFakeDdeClient dde;
    CMircChannel mirc{platform};
    CFakeBridgeHost host;
    CMircBridge bridge{
        {settings, playlist, queue, ignore, scheduler, engine, mirc, prompter, fs, timers, host}};

    BridgeFixture()
    {
        fs.AddFolder("/prog/");
        fs.AddFolder("/music/");
        fs.AddFolder("/incoming/");
        settings.AddDirectory("/music/");
        // Until a client and a service name are set the channel has nowhere to send. The fake
        // records the pokes that Sent() lists.
        mirc.SetClient(&dde);
        mirc.SetServiceName("mIRC");
        mirc.SetProgramDirectory("/prog/");
    }

    // Adds an entry to the Master Playlist with its file on disk.
    void AddSong(const std::string& name, const std::string& title, const std::string& desc,
                 int length, std::size_t bytes = 2048)
    {
        // The content is filler, only its size is seen: the default 2048 bytes read as "2.00 KB"
        // in the messages.
        fs.AddFile("/music/" + name, std::string(bytes, 'x'));
        playlist.Add(CSongFile(name, title, desc, length));
    }

    std::string Batch() const
    {
        auto it = fs.files.find(kBatch);
        return it == fs.files.end() ? std::string("<none>") : it->second;
    }

    // Every command line poked to mIRC, with the service it went to.
    std::vector<std::string> Sent() const
    {
        std::vector<std::string> lines;
        for (const auto& p : dde.pokes) lines.push_back(p.service + "|" + p.data);
        return lines;
    }
};
