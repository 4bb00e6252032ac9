// The request and poke tables of the program's DDE service.
#include "app/CDdeTopics.h"
#include "mirc/BridgeFixture.h"

#include <gtest/gtest.h>

namespace {

// A fixture in which tests talk to CDdeTopics through Request and Poke and then read the effects
// in the objects BridgeFixture supplies, such as the engine, the queue and the prompter.
// BridgeFixture is a base class, so `bridge` exists before the `topics` member is built on it.
class DdeTopics : public ::testing::Test, public BridgeFixture {
protected:
    CDdeTopics topics{bridge};

    void SetUp() override { settings.Play[0] = 1; }

    std::string Request(const std::string& topic, const std::string& item = "x")
    {
        // Turns a missing reply into a visible text, so that an empty reply, as for an absent
        // file, stays distinct from no reply.
        return topics.OnRequest(topic, item).value_or("<no data>");
    }
    void Poke(const std::string& topic, const std::string& data)
    {
        // The check sits in the helper, so a poke with an unknown topic such as "foo" must be
        // acknowledged too.
        EXPECT_TRUE(topics.OnPoke(topic, "x", data)) << topic;
    }
    // Plays a.mid, then lets the scheduler count down to `ticksLeft` ticks of Standby.
    void StandbyWith(int ticksLeft)
    {
        // A delay of 2 gives 10 ticks, so five ticks make one second of Standby.
        settings.Delays[0] = 2;
        Poke("jinglor", "a.mid");
        scheduler.StopAndAdvance(true);  // 10 ticks, less the tick it runs at once
        while (scheduler.GetCountdown() > ticksLeft) scheduler.OnTick();
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_EQ(scheduler.GetState(), EPlayerState::Standby);
    }
};

TEST_F(DdeTopics, InfoRequestsMapDelAndIgnoreCase)
{
    AddSong("My Song.mid", "Tune", "", -1);
    struct Case {
        const char* topic;
        std::string item;
        std::string reply;
    };
    // The item carries DEL where the file name has a space. The colour reply is split into several
    // literals because a hex escape takes in the hex digits that follow: "\x03" directly before
    // "4" would become one character.
    const Case cases[] = {
        {"REQINFO", "My\x7FSong.mid", "Tune -> 2.00 KB <-"},
        {"reqInfoColor", "my\x7Fsong.mid",
         "\x03"
         "4\x02\x02Tune\x03 \x03"
         "3-> 2.00 KB <-\x03"},
        {"reqInfoJGL", "My\x7FSong.mid", "My Song.mid \\ Tune \\  \\ -1"},
        {"getPath", "My\x7FSong.mid", "/music/My Song.mid"},
        {"reqInfo", "absent.mid", ""},
        {"getPath", "absent.mid", ""},
        {"foo", "", "$null"},
        {"version", "", "v7.17"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Request(c.topic, c.item), c.reply) << c.topic << " " << c.item;
}

TEST_F(DdeTopics, QueueAndPlayerStateReplies)
{
    AddSong("a.mid", "A", "", 100);
    EXPECT_EQ(Request("QueueSize"), "");
    EXPECT_EQ(Request("PlayerState"), "(Not playing anything)");
    EXPECT_EQ(Request("activity"), "Jinglor is inactive.");
    EXPECT_EQ(Request("currentfile"), "");
    EXPECT_EQ(Request("nextinqueue"), "");

    Poke("jinglor", "a.mid");
    // The queue is as empty as in the first request, but a song now plays, so the reply is no
    // longer blank.
    EXPECT_EQ(Request("QueueSize"), "-- Coming right up!");
    EXPECT_EQ(Request("PlayerState"), "(Playing a.mid)");
    EXPECT_EQ(Request("activity"), "Playing: A -> 2.00 KB (01:40) <-");

    Poke("queue", "x a.mid");
    EXPECT_EQ(Request("QueueSize"), "-- I have 1 file ahead of your request.");
    // The same name queued again counts again: two more pokes take the reply from 1 file to 3
    // files, with the plural.
    Poke("queue", "x a.mid");
    Poke("queue", "x a.mid");
    EXPECT_EQ(Request("QueueSize"), "-- I have 3 files ahead of your request.");
    EXPECT_EQ(Request("nextinqueue"), "a.mid");

    Poke("stop", "");
    EXPECT_EQ(Request("currentfile"), "a.mid");  // still the last song's name
    EXPECT_EQ(Request("PlayerState"), "(Not playing anything)");
}

TEST_F(DdeTopics, ActivityCountsDownTheStandby)
{
    AddSong("a.mid", "A", "", 100);
    struct Case {
        int ticks;
        const char* text;
    };
    // The texts fit ticks / 5 + 1 in whole numbers: 7 and 5 give 2 seconds, 4 gives 1. The cases
    // run downwards because the countdown is only ever ticked down.
    const Case cases[] = {
        {7, "Standby: (-00:02)"}, {5, "Standby: (-00:02)"}, {4, "Standby: (-00:01)"}};
    StandbyWith(7);
    for (const Case& c : cases) {
        while (scheduler.GetCountdown() > c.ticks) scheduler.OnTick();
        EXPECT_EQ(Request("activity"), c.text) << c.ticks;
    }
    EXPECT_EQ(Request("PlayerState"), "(Stand by...)");
}

TEST_F(DdeTopics, PlayPokeTakesNullWithCaseOnly)
{
    AddSong("a.mid", "A", "", 100);
    playlist.RelocateAll(settings);  // random picks come from located entries
    scheduler.RebuildRandomLists();
    // NULL in capitals picks a random song, while "null" below is looked up as a file name.
    Poke("jinglor", "NULL");
    EXPECT_EQ(engine.plays, std::vector<std::string>{"a.mid"});
    EXPECT_TRUE(prompter.prompts.empty());

    Poke("jinglor", "null");
    EXPECT_EQ(prompter.LastText(), "ERROR: 'null' was not found in your Playlist.");
    EXPECT_EQ(engine.plays.size(), 2u);  // and the next song played instead
}

TEST_F(DdeTopics, QueuePokeDropsTheFirstWordOnly)
{
    AddSong("Song.MID", "", "", 10);
    Poke("queue", "song.mid");  // the single word is the unused one
    EXPECT_EQ(queue.GetCount(), 0);
    Poke("QUEUE", "x song.mid");
    EXPECT_EQ(queue.GetNames(), std::vector<std::string>{"song.mid"});
}

TEST_F(DdeTopics, EveryPokeIsAcknowledgedAndRoutedByTopic)
{
    Poke("foo", "anything");
    Poke("SetServiceName", "mIRC2");
    EXPECT_EQ(mirc.GetServiceName(), "mIRC2");
    Poke("ClearQueue", "");
    EXPECT_EQ(host.clears, 1);
    // The sync goes to the service named in the poke, mIRC3, and not to mIRC2, which was set
    // above.
    Poke("UpdateOptions", "mIRC3");
    EXPECT_EQ(Sent(), std::vector<std::string>{"mIRC3|/jg_DDEevent /prog/jgt_out.tmp"});
    Poke("SetDirIncoming", "4 /in/");
    EXPECT_EQ(settings.DirIncoming, "/in/");
}

TEST_F(DdeTopics, AnOptionSyncForAServiceThatCouldSplitALineIsNotWritten)
{
    // Built by count, because a literal with a NUL inside would end there when converted to a
    // string.
    const std::string nul(1, '\0');
    const std::string cases[] = {"mIRC\r\n/quit", "mIRC /exit", "mI" + nul + "RC", "\n"};
    for (const std::string& service : cases) {
        Poke("UpdateOptions", service);
        EXPECT_EQ(Batch(), "<none>") << service;
    }
    EXPECT_TRUE(dde.pokes.empty());
    // The same topic with a plain service name does write, so the refusals above are due to the
    // names.
    Poke("updateoptions", "mIRC");
    EXPECT_EQ(Sent(), std::vector<std::string>{"mIRC|/jg_DDEevent /prog/jgt_out.tmp"});
}

}  // namespace
