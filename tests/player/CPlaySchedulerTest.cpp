// Tests of CPlayScheduler with a fake engine, clock, timers, view and disk.
#include "player/CPlayScheduler.h"

#include "CFakePlayEngine.h"
#include "CSchedFakeFileSystem.h"
#include "fakes/CFakeClock.h"
#include "fakes/CFakePlayerView.h"
#include "fakes/CFakeQueueView.h"
#include "library/CPlayList.h"
#include "library/CQueueList.h"
#include "library/MediaKinds.h"
#include "platform/IPrompter.h"
#include "player/CJinglorSettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Records every box; `whileOpen` runs inside the box, as the timers that a modal box keeps
// dispatching do.
class CBoxRecorder final : public IPrompter {
public:
    // Boxes in the order they opened. An entry is added before whileOpen runs, so a box opened by
    // ticks under this one is recorded after it, and the count already includes the box that is
    // open.
    std::vector<SPrompt> prompts;
    std::function<void()> whileOpen;

    EPromptAnswer Ask(const SPrompt& prompt) override
    {
        prompts.push_back(prompt);
        // Runs on the same call stack as the code that asked, so scheduler ticks in here re-enter
        // the scheduler in the middle of a PlayByName or OnTick.
        if (whileOpen) whileOpen();
        return prompt.defaultAnswer;
    }
    EImportAnswer AskImport(const std::string&, const std::string&, const std::string&) override
    {
        return EImportAnswer::No;
    }
    // Just the texts, for comparing a whole run of boxes at once, which also catches a box too
    // many.
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const SPrompt& p : prompts) texts.push_back(p.text);
        return texts;
    }
};

// Ends in a slash because paths are made by plain concatenation with the file name.
const std::string kDir = "/music/";

// Drives a real scheduler, playlist, queue and settings over fakes. Time moves only through Tick,
// and timers go off only through Fire, so tick counts in the tests are exact.
class PlaySchedulerTest : public ::testing::Test {
protected:
    PlaySchedulerTest()
        : settings(SPlatform{&fs, &prompter}), playlist(SPlatform{&fs, &prompter}),
          scheduler(SSchedulerContext{engine, view, clock, timers, prompter, fs, playlist, queue,
                                      settings})
    {
        // A fixed seed makes the random picks the same on every run.
        SeedRandom(12345);
        settings.AddDirectory(kDir);
        // Allows all four kinds to play; tests for refused kinds switch entries off again.
        for (int k = 0; k < 4; ++k) settings.Play[k] = 1;
        // Sends fired timers to OnTimer, so that timers.Fire(id) takes the same way into the
        // scheduler as a real timer. Fire returns false when that timer is not running.
        timers.SetHandler([this](int id) { scheduler.OnTimer(id); });
    }

    // A playlist entry located in the music folder, with its file on disk.
    void AddFile(const std::string& name, int length = -1, const std::string& title = "",
                 const std::string& desc = "")
    {
        // The size is what the labels show: 1240 / 1024 is 1.21 KB.
        fs.files[kDir + name] = 1240;
        CSongFile song(name, title, desc, length);
        // With the path set, the entry counts as located, which the random lists require. Pools
        // are not updated by this, so a test that wants the file drawn calls RebuildRandomLists
        // afterwards or relies on a rebuild during a pick.
        song.SetCachedPath(kDir + name);
        playlist.Add(song);
    }
    void Tick(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            // The clock moves before the tick is handled, so OnTick sees the new time. Five ticks
            // make one second.
            clock.Advance(CPlayScheduler::kTickMs);
            scheduler.OnTick();
        }
    }
    // Ticks until the state leaves `state`; the number of ticks, or -1 after `limit`.
    int TicksWhile(EPlayerState state, int limit = 10000)
    {
        for (int i = 1; i <= limit; ++i) {
            // The tick comes before the check, so the result counts the tick that changed the
            // state and is at least 1.
            Tick();
            if (scheduler.GetState() != state) return i;
        }
        return -1;
    }
    // Brings a song to Playing whatever its kind: MIDI is there at once, while an external song
    // first ticks through its load delay, which also moves the clock. The ASSERT leaves only this
    // helper on failure, so the calling test would go on.
    void StartAndPlay(const std::string& name)
    {
        scheduler.PlayByName(name);
        if (scheduler.GetState() == EPlayerState::Waiting) TicksWhile(EPlayerState::Waiting);
        ASSERT_EQ(scheduler.GetState(), EPlayerState::Playing);
    }

    // The declaration order matters: settings and playlist take pointers to fs and prompter, and
    // the scheduler at the end is given nearly everything above it. Being last, it is also
    // destroyed first.
    CSchedFakeFileSystem fs;
    CBoxRecorder prompter;
    CFakeClock clock;
    CFakeTimers timers;
    CFakePlayerView view;
    CFakePlayEngine engine;
    CJinglorSettings settings;
    CPlayList playlist;
    CQueueList queue;
    CFakeQueueView queueView{queue};
    CPlayScheduler scheduler;
};

// ---- play by name ---------------------------------------------------------------------

TEST_F(PlaySchedulerTest, NothingAllowedToPlayShowsTheSystemModalBoxOnly)
{
    AddFile("a.mid");
    for (int k = 0; k < 4; ++k) settings.Play[k] = 0;
    scheduler.PlayByName("a.mid");
    ASSERT_EQ(prompter.prompts.size(), 1u);
    EXPECT_EQ(prompter.prompts[0].text,
              "ERROR: Your current options setup isn't allowing Jinglor to play anything!  Please "
              "go into the options dialog and select \"Play\" for at least one filetype before "
              "continuing.");
    EXPECT_TRUE(prompter.prompts[0].systemModal);
    EXPECT_EQ(prompter.prompts[0].icon, EPromptIcon::Error);
    EXPECT_TRUE(engine.plays.empty());
    EXPECT_EQ(scheduler.GetState(), EPlayerState::Inactive);
    EXPECT_EQ(view.playerButtonRefreshes, 0);
}

// Follows one MIDI start through all it touches: engine, clock, playlist entry, labels, marquee,
// tree and announcement. The name is given in capitals to show that the lookup ignores case.
TEST_F(PlaySchedulerTest, MidiStartPlaysAtOnceAndStoresTheSequencerLength)
{
    AddFile("a.mid", -1, "Tune", "Me");
    // The length the fake engine reports for the started song. It replaces the entry's -1, and 100
    // seconds then appear as 01:40 and as the upper end of the progress bar.
    engine.sequencerLength = 100;
    view.showsTitles = true;
    scheduler.PlayByName("A.MID");

    EXPECT_EQ(engine.plays, std::vector<std::string>{"a.mid"});
    EXPECT_EQ(scheduler.GetState(), EPlayerState::Playing);
    EXPECT_EQ(scheduler.GetStartTime(), clock.Now());
    EXPECT_EQ(scheduler.GetCurrentSong().length, 100);
    EXPECT_EQ(playlist.GetSong("a.mid").length, 100);

    EXPECT_EQ(view.file, "a.mid (1.21 KB)");
    EXPECT_EQ(view.title, "Tune");
    EXPECT_EQ(view.desc, "Me");
    EXPECT_EQ(view.lengthLabel, "01:40");
    EXPECT_EQ(view.progressLower, 0);
    EXPECT_EQ(view.progressUpper, 100);
    EXPECT_EQ(scheduler.GetMarquee(), "a.mid: Tune (Me) -> 1.21 KB (01:40) <- *** ");
    ASSERT_EQ(view.relabels.size(), 1u);
    EXPECT_EQ(view.relabels[0].first, "a.mid");
    EXPECT_EQ(view.relabels[0].second, "Tune (Me) -> 1.21 KB (01:40) <-");
    ASSERT_EQ(view.announced.size(), 1u);
    EXPECT_EQ(view.announced[0].first.Filename(), "a.mid");
    EXPECT_EQ(view.announced[0].second, clock.Now());
    EXPECT_EQ(view.playerButtonRefreshes, 1);
    // The poll timer is not needed here, because the sequencer has already given the length.
    EXPECT_FALSE(timers.IsRunning(CPlayScheduler::kWinampTimer));
}

TEST_F(PlaySchedulerTest, TreeIsRelabelledOnlyWhenItShowsTitles)
{
    AddFile("a.mid");
    scheduler.PlayByName("a.mid");
    EXPECT_TRUE(view.relabels.empty());
}

// An unknown name does not end the call: after the box it goes on as if no name had been given and
// takes the queue head.
TEST_F(PlaySchedulerTest, UnknownNameIsReportedAndTheQueueHeadPlaysInstead)
{
    AddFile("a.mid");
    AddFile("b.mid");
    queue.Add("b.mid");
    scheduler.PlayByName("zzz.mid");
    EXPECT_EQ(prompter.Texts(),
              std::vector<std::string>{"ERROR: 'zzz.mid' was not found in your Playlist."});
    EXPECT_EQ(engine.plays, std::vector<std::string>{"b.mid"});
    EXPECT_EQ(queue.GetCount(), 0);
    EXPECT_TRUE(queueView.lines.empty());
    // The head was removed, so the panel is refreshed inside the call. Only the cycling queue puts
    // this off to a timer.
    EXPECT_EQ(view.queuePanelRefreshes, 1);
    EXPECT_FALSE(timers.IsRunning(CPlayScheduler::kQueueRefreshTimer));
}

// With cycling on, each start takes the head and adds it again at the end. From a, b the queue
// becomes b, a, then a, b, then b, a, while the songs played are a, b, a.
TEST_F(PlaySchedulerTest, CycleQueueMovesTheHeadToTheBackAndRefreshesLater)
{
    AddFile("a.mid");
    AddFile("b.mid");
    settings.CycleQueue = 1;
    queue.Add("a.mid");
    queue.Add("b.mid");

    scheduler.PlayByName("");
    EXPECT_EQ(queue.GetNames(), (std::vector<std::string>{"b.mid", "a.mid"}));
    EXPECT_EQ(queueView.lines, (std::vector<std::string>{"b.mid", "a.mid"}));
    EXPECT_TRUE(timers.IsRunning(CPlayScheduler::kQueueRefreshTimer));
    // The refresh waits 200 ms on its own timer, so the panel count below is still 0.
    EXPECT_EQ(timers.running[CPlayScheduler::kQueueRefreshTimer], 200);
    EXPECT_EQ(view.queuePanelRefreshes, 0);

    scheduler.PlayByName("");
    scheduler.PlayByName("");
    EXPECT_EQ(engine.plays, (std::vector<std::string>{"a.mid", "b.mid", "a.mid"}));
    EXPECT_EQ(queue.GetNames(), (std::vector<std::string>{"b.mid", "a.mid"}));
}

TEST_F(PlaySchedulerTest, CycleQueueOfOneFilePlaysItOverAndOver)
{
    AddFile("a.mid");
    settings.CycleQueue = 1;
    // Delays[0] is the pause between songs; the entries of the external kinds hold their load
    // delays.
    settings.Delays[0] = 0;
    queue.Add("a.mid");
    scheduler.PlayByName("");
    // The head is the song that just ended, in the same spelling, so every notice starts it again
    // at once without the one second timer. One start and three repeats make four plays.
    for (int i = 0; i < 3; ++i) {
        scheduler.OnSequencerCompletion(EMciNotify::Successful);
        EXPECT_FALSE(timers.IsRunning(CPlayScheduler::kSequencerEndTimer));
    }
    EXPECT_EQ(engine.plays, (std::vector<std::string>(4, "a.mid")));
    EXPECT_EQ(queue.GetNames(), std::vector<std::string>{"a.mid"});
}

// Only an entry the playlist still holds goes back to the end of the queue. If this one did too,
// it would come round and fail for ever.
TEST_F(PlaySchedulerTest, CycleQueueDropsAHeadThePlaylistNoLongerHolds)
{
    AddFile("a.mid");
    settings.CycleQueue = 1;
    queue.Add("gone.mid");
    scheduler.PlayByName("");
    EXPECT_EQ(queue.GetCount(), 0);
    EXPECT_EQ(view.queuePanelRefreshes, 1);
    // The box names the entry it could not find.
    EXPECT_EQ(prompter.Texts(), std::vector<std::string>{"ERROR: Unable to locate gone.mid!"});
}

TEST_F(PlaySchedulerTest, MissingFileIsLookedUpAgainInTheDirectoryList)
{
    AddFile("a.mid");
    // Two folders are now searched. The entry still holds the path in the first one, so the start
    // has to notice that the file is gone from there before it searches again.
    settings.AddDirectory("/other/");
    // The file moved from the first folder to the second since it was located.
    fs.files.erase(kDir + "a.mid");
    fs.files["/other/a.mid"] = 10;
    scheduler.PlayByName("a.mid");
    EXPECT_EQ(engine.plays, std::vector<std::string>{"a.mid"});
    EXPECT_EQ(scheduler.GetCurrentSong().GetCachedPath(), "/other/a.mid");
    // The path found is written back to the playlist as well as to the current song, so the next
    // start does not have to search.
    EXPECT_EQ(playlist.GetSong("a.mid").GetCachedPath(), "/other/a.mid");
    EXPECT_TRUE(prompter.prompts.empty());
}

// The file is looked for before the engine is called, so a file that is nowhere leaves the playing
// song untouched. The buttons are still refreshed once for each of the two calls.
TEST_F(PlaySchedulerTest, FileNowhereOnDiskIsReportedAndTheStateStays)
{
    AddFile("a.mid");
    AddFile("b.mid");
    StartAndPlay("a.mid");
    fs.files.erase(kDir + "b.mid");
    scheduler.PlayByName("b.mid");
    EXPECT_EQ(prompter.Texts(), std::vector<std::string>{"ERROR: Unable to locate b.mid!"});
    EXPECT_EQ(engine.plays, std::vector<std::string>{"a.mid"});
    EXPECT_EQ(scheduler.GetState(), EPlayerState::Playing);
    EXPECT_EQ(scheduler.GetCurrentSong().Filename(), "a.mid");
    EXPECT_EQ(view.playerButtonRefreshes, 2);
}

// A refused kind gets no box, since the user chose it in the options, yet the buttons are
// refreshed as after any other try.
TEST_F(PlaySchedulerTest, KindNotAllowedToPlayIsPassedOverSilently)
{
    AddFile("a.mp3");
    settings.Play[KIND_MP3] = 0;
    scheduler.PlayByName("a.mp3");
    EXPECT_TRUE(engine.plays.empty());
    EXPECT_TRUE(prompter.prompts.empty());
    EXPECT_EQ(view.playerButtonRefreshes, 1);
}

// A start that fails after the engine stopped the song that played: nothing plays, so the
// player stands by for the next song as after any song that ends (or goes Inactive).
TEST_F(PlaySchedulerTest, FailedStartOverAPlayingSongGoesOnWithTheNextOne)
{
    struct SCase {
        const char* what;
        bool queued;
        int randomPick;
        EPlayerState state;  // at once after the failure
        std::size_t plays;   // after the delay
    };
    const SCase cases[] = {
        {"Queue holds the next", true, 0, EPlayerState::Standby, 3},
        {"random play", false, 1, EPlayerState::Standby, 3},
        {"nothing left", false, 0, EPlayerState::Inactive, 2},
    };
    AddFile("a.mid");
    AddFile("b.mod", 100);
    AddFile("c.mid");
    // Names in failing stop the old song and then fail, as a launch that goes wrong does. Names in
    // refusing, used further down, fail and leave the old song playing.
    engine.failing = {"b.mod"};
    // Fills the pool from the three located files; the random play row needs it to have something
    // to draw.
    scheduler.RebuildRandomLists();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        engine.plays.clear();
        while (queue.GetCount() > 0) queue.RemoveAt(0);
        settings.RandomPick = c.randomPick;
        StartAndPlay("a.mid");
        if (c.queued) queue.Add("c.mid");
        scheduler.PlayByName("b.mod");
        EXPECT_FALSE(engine.IsActive());
        EXPECT_EQ(scheduler.GetState(), c.state);
        EXPECT_EQ(view.file, "");  // the stopped song is no longer shown as playing
        // The pause of 6 seconds at 5 ticks is 30 ticks, and one more makes sure that it is over.
        // A failed try is counted in plays too, so 3 means a.mid, b.mod and the next song, and 2
        // means nothing followed.
        Tick(6 * 5 + 1);
        EXPECT_EQ(engine.plays.size(), c.plays);
        if (c.queued) {
            EXPECT_EQ(engine.plays.back(), "c.mid");
        }
        EXPECT_EQ(scheduler.GetState(),
                  c.plays == 3 ? EPlayerState::Playing : EPlayerState::Inactive);
        // Back to Inactive, so that the next row starts from the same state.
        scheduler.StopAndAdvance(false);
    }
}

// ---- stop and advance, the state table --------------------------------------------------

TEST_F(PlaySchedulerTest, StopAndAdvanceFollowsTheStateTable)
{
    struct SCase {
        const char* what;
        bool advance;
        bool queued;
        int randomPick;
        int remoteControl;
        EPlayerState state;
    };
    // Advancing with something queued leads to Standby even under remote control. With an empty
    // queue, random play must be on and remote control off, or the end goes to Inactive. Without
    // advance, the stop button wins over both.
    const SCase cases[] = {
        {"stop button", false, true, 1, 0, EPlayerState::Inactive},
        {"end, Queue not empty", true, true, 0, 1, EPlayerState::Standby},
        {"end, random play", true, false, 1, 0, EPlayerState::Standby},
        {"end, no random play", true, false, 0, 0, EPlayerState::Inactive},
        {"end, remote control", true, false, 1, 1, EPlayerState::Inactive},
    };
    AddFile("a.mid");
    AddFile("b.mid");
    for (const SCase& c : cases) {
        // Each row starts its song by name and sets the queue and the options only afterwards, so
        // that the start itself cannot be affected by them.
        StartAndPlay("a.mid");
        while (queue.GetCount() > 0) queue.RemoveAt(0);
        if (c.queued) queue.Add("b.mid");
        settings.RandomPick = c.randomPick;
        settings.RemoteControl = c.remoteControl;
        const int stops = engine.stops;
        scheduler.StopAndAdvance(c.advance);
        EXPECT_EQ(engine.stops, stops + 1) << c.what;
        EXPECT_EQ(scheduler.GetState(), c.state) << c.what;
        if (c.state == EPlayerState::Standby) {
            // 6 seconds of 5 ticks, one of them already run inside the call.
            EXPECT_EQ(scheduler.GetCountdown(), 29) << c.what;
        } else {
            // Going Inactive empties the file label and sets the progress bar back to its range of
            // 100.
            EXPECT_EQ(view.file, "") << c.what;
            EXPECT_EQ(view.progressUpper, 100) << c.what;
        }
    }
}

// The countdown starts at 6 * 5 = 30 and one tick runs inside StopAndAdvance, which leaves 29. The
// label rounds up: 29 / 5 is 5.8 and shows as 6 seconds.
TEST_F(PlaySchedulerTest, StandbyCountsDownTheDelayThenPlaysTheQueueHead)
{
    AddFile("a.mid");
    AddFile("b.mid");
    StartAndPlay("a.mid");
    queue.Add("b.mid");
    scheduler.StopAndAdvance(true);
    EXPECT_EQ(scheduler.GetState(), EPlayerState::Standby);
    EXPECT_EQ(view.timeLabel, "-00:06");
    EXPECT_EQ(view.icon, CPlayScheduler::kIconStandby);

    EXPECT_EQ(TicksWhile(EPlayerState::Standby), 29);
    EXPECT_EQ(engine.plays, (std::vector<std::string>{"a.mid", "b.mid"}));
    EXPECT_EQ(scheduler.GetState(), EPlayerState::Playing);
    EXPECT_EQ(view.icon, CPlayScheduler::kIconPlaying0);
}

TEST_F(PlaySchedulerTest, StandbyShowsTheSecondsLeftAndTheCaptionOnEvenTicks)
{
    AddFile("a.mid");
    settings.Delays[0] = 2;
    StartAndPlay("a.mid");
    view.captions.clear();
    view.timeLabels.clear();
    scheduler.StopAndAdvance(true);  // countdown 10, one tick inside
    Tick(3);
    // The empty label comes first, before the countdown shows anything. Counts 9, 8, 7 and 6 all
    // round up to 2 seconds at five ticks each.
    EXPECT_EQ(view.timeLabels,
              (std::vector<std::string>{"", "-00:02", "-00:02", "-00:02", "-00:02"}));
    // Countdown 9, 8, 7, 6: the caption is set at 8 and 6.
    EXPECT_EQ(view.captions,
              (std::vector<std::string>{"Jinglor 98: (-00:02)", "Jinglor 98: (-00:02)"}));
    // Count 5 is exactly one second and 4 rounds up to one, so the label changes when 6 turns to
    // 5.
    Tick(2);  // 5, 4
    EXPECT_EQ(view.timeLabel, "-00:01");
    EXPECT_EQ(view.progressPos, 0);
}

// With no pause, the tick inside StopAndAdvance already ends the countdown, so the next song plays
// when the call returns and no Standby is seen from outside.
TEST_F(PlaySchedulerTest, DelayZeroStartsTheNextSongInsideTheCall)
{
    AddFile("a.mid");
    AddFile("b.mid");
    settings.Delays[0] = 0;
    StartAndPlay("a.mid");
    queue.Add("b.mid");
    scheduler.StopAndAdvance(true);
    EXPECT_EQ(engine.plays, (std::vector<std::string>{"a.mid", "b.mid"}));
    EXPECT_EQ(scheduler.GetState(), EPlayerState::Playing);
    EXPECT_EQ(scheduler.GetCurrentSong().Filename(), "b.mid");
}

TEST_F(PlaySchedulerTest, RepeatThroughTheQueueSkipsTheDelay)
{
    AddFile("a.mid");
    StartAndPlay("a.mid");
    // The head names the song that just played, in other letters. This comparison ignores case, so
    // the pause of 6 seconds is skipped.
    queue.Add("A.MID");
    scheduler.StopAndAdvance(true);
    EXPECT_EQ(engine.plays, (std::vector<std::string>{"a.mid", "a.mid"}));
    EXPECT_EQ(scheduler.GetState(), EPlayerState::Playing);
}

TEST_F(PlaySchedulerTest, PlayWithRandomPlayOffStillPicksButTheEndGoesInactive)
{
    AddFile("a.mid");
    AddFile("b.mid");
    // RandomPick decides only what follows the end of a song. An empty name given to PlayByName
    // still draws one from the pool.
    settings.RandomPick = 0;
    scheduler.RebuildRandomLists();
    scheduler.PlayByName("");
    ASSERT_EQ(engine.plays.size(), 1u);
    EXPECT_EQ(scheduler.GetState(), EPlayerState::Playing);
    scheduler.OnSequencerCompletion(EMciNotify::Successful);
    ASSERT_TRUE(timers.Fire(CPlayScheduler::kSequencerEndTimer));
    EXPECT_EQ(scheduler.GetState(), EPlayerState::Inactive);
    Tick(50);
    EXPECT_EQ(engine.plays.size(), 1u);
}

// The song is an external one with a length of 5, so its end comes from the ticks and not from a
// notice. Remote control leaves the next choice to the outside, and 100 further ticks start
// nothing.
TEST_F(PlaySchedulerTest, RemoteControlEndsInInactiveEvenWithRandomPlay)
{
    AddFile("a.mod", 5);
    AddFile("b.mod", 5);
    settings.RemoteControl = 1;
    scheduler.RebuildRandomLists();
    StartAndPlay("a.mod");
    EXPECT_GT(TicksWhile(EPlayerState::Playing), 0);
    EXPECT_EQ(scheduler.GetState(), EPlayerState::Inactive);
    Tick(100);
    EXPECT_EQ(engine.plays.size(), 1u);
    EXPECT_EQ(view.icon, CPlayScheduler::kIconStandby);  // Inactive under remote control
}

// ---- the end of a song ----------------------------------------------------------------

TEST_F(PlaySchedulerTest, MidiEndFollowedByAnotherFileAdvancesOneSecondLater)
{
    AddFile("a.mid");
    AddFile("b.mid");
    StartAndPlay("a.mid");
    queue.Add("b.mid");
    // The notice alone changes no state. It only starts a timer of 1000 ms, and the stop with the
    // move to Standby happens when that timer fires.
    scheduler.OnSequencerCompletion(EMciNotify::Successful);
    EXPECT_EQ(scheduler.GetState(), EPlayerState::Playing);
    EXPECT_EQ(engine.stops, 1);  // only the one inside the first start
    ASSERT_TRUE(timers.IsRunning(CPlayScheduler::kSequencerEndTimer));
    EXPECT_EQ(timers.running[CPlayScheduler::kSequencerEndTimer], 1000);

    ASSERT_TRUE(timers.Fire(CPlayScheduler::kSequencerEndTimer));
    EXPECT_FALSE(timers.IsRunning(CPlayScheduler::kSequencerEndTimer));
    EXPECT_EQ(engine.stops, 2);
    EXPECT_EQ(scheduler.GetState(), EPlayerState::Standby);
}

// Two comparisons with the queue head are at work: the notice compares the exact spelling, and the
// later choice of a pause ignores case. "A.mid" fails the first and passes the second, so it waits
// one second and then plays without the 6 second pause.
TEST_F(PlaySchedulerTest, MidiEndCaseSensitiveMatchOfTheQueueHead)
{
    AddFile("a.mid");
    StartAndPlay("a.mid");
    // Repeat through the Queue with the same spelling advances at once...
    queue.Add("a.mid");
    scheduler.OnSequencerCompletion(EMciNotify::Successful);
    EXPECT_FALSE(timers.IsRunning(CPlayScheduler::kSequencerEndTimer));
    EXPECT_EQ(engine.plays.size(), 2u);
    // ...another spelling waits the second, then skips the delay between songs.
    queue.Add("A.mid");
    scheduler.OnSequencerCompletion(EMciNotify::Successful);
    ASSERT_TRUE(timers.Fire(CPlayScheduler::kSequencerEndTimer));
    EXPECT_EQ(engine.plays.size(), 3u);
}

// Aborted and superseded notices also arrive when the program itself stops or replaces a song, so
// acting on them would advance by mistake. A successful notice is ignored as well once the state
// is no longer Playing.
TEST_F(PlaySchedulerTest, OnlyASuccessfulNoticeWhilePlayingCounts)
{
    AddFile("a.mid");
    StartAndPlay("a.mid");
    scheduler.OnSequencerCompletion(EMciNotify::Aborted);
    scheduler.OnSequencerCompletion(EMciNotify::Superseded);
    scheduler.OnSequencerCompletion(EMciNotify::Failure);
    EXPECT_EQ(scheduler.GetState(), EPlayerState::Playing);
    EXPECT_FALSE(timers.IsRunning(CPlayScheduler::kSequencerEndTimer));

    scheduler.StopAndAdvance(false);
    const int stops = engine.stops;
    scheduler.OnSequencerCompletion(EMciNotify::Successful);
    EXPECT_EQ(engine.stops, stops);
    EXPECT_FALSE(timers.IsRunning(CPlayScheduler::kSequencerEndTimer));
}

// The notice has set the one second timer and b.mid is queued, so only a cancelled timer keeps
// b.mid from starting after the user's stop.
TEST_F(PlaySchedulerTest, StopDuringThePendingSecondCancelsTheAdvance)
{
    AddFile("a.mid");
    AddFile("b.mid");
    StartAndPlay("a.mid");
    queue.Add("b.mid");
    scheduler.OnSequencerCompletion(EMciNotify::Successful);
    scheduler.StopAndAdvance(false);
    EXPECT_FALSE(timers.IsRunning(CPlayScheduler::kSequencerEndTimer));
    Tick(50);
    EXPECT_EQ(scheduler.GetState(), EPlayerState::Inactive);
    EXPECT_EQ(engine.plays.size(), 1u);
}

// PlayByName must cancel the timer left by a.mid; if it fired later, it would stop c.mid as though
// that song had ended.
TEST_F(PlaySchedulerTest, SongStartedDuringThePendingSecondIsNotEndedByIt)
{
    AddFile("a.mid");
    AddFile("b.mid");
    AddFile("c.mid");
    StartAndPlay("a.mid");
    queue.Add("b.mid");
    scheduler.OnSequencerCompletion(EMciNotify::Successful);
    scheduler.PlayByName("c.mid");
    EXPECT_FALSE(timers.IsRunning(CPlayScheduler::kSequencerEndTimer));
    EXPECT_EQ(scheduler.GetState(), EPlayerState::Playing);
    EXPECT_EQ(scheduler.GetCurrentSong().Filename(), "c.mid");
}

TEST_F(PlaySchedulerTest, ExternalSongEndsWhenItsLengthHasPassed)
{
    AddFile("a.mod", 10);
    AddFile("b.mod", 10);
    // A start by name does not take the queue head, so b.mod is still queued when a.mod ends.
    queue.Add("b.mod");
    StartAndPlay("a.mod");
    const std::int64_t started = scheduler.GetStartTime();
    // e > 10 first holds at 11 seconds, on the tick that crosses into that second.
    EXPECT_EQ(TicksWhile(EPlayerState::Playing), 55);
    EXPECT_EQ(clock.Now() - started, 11);
    EXPECT_EQ(scheduler.GetState(), EPlayerState::Standby);
    EXPECT_FALSE(timers.IsRunning(CPlayScheduler::kSequencerEndTimer));
    // The tick that ended the song left the countdown's display in place.
    EXPECT_EQ(view.timeLabel, "-00:06");
}

TEST_F(PlaySchedulerTest, ExternalSongWithoutALengthPlaysUntilStopped)
{
    AddFile("a.mod");
    // Gives random play something to draw, so that a wrongly detected end would show up as a
    // second play.
    scheduler.RebuildRandomLists();
    StartAndPlay("a.mod");
    // Without a length the bar gets a range of 0 to 1, and its position alternates between the
    // two.
    EXPECT_EQ(view.progressUpper, 1);
    std::set<int> positions;
    for (int i = 0; i < 3000; ++i) {
        Tick();
        positions.insert(view.progressPos);
    }
    EXPECT_EQ(scheduler.GetState(), EPlayerState::Playing);
    EXPECT_EQ(positions, (std::set<int>{0, 1}));  // the length-less bar flashes
    // 3000 ticks at five a second are 600 seconds.
    EXPECT_EQ(view.timeLabel, "10:00");
    EXPECT_EQ(engine.plays.size(), 1u);
}

// A player program that exits ends its song, whether it had a length or not and whether its
// load delay had passed: stand by, count the delay down and go on, as after any song's end.
TEST_F(PlaySchedulerTest, ExternalPlayerThatExitsEndsItsSong)
{
    struct SCase {
        const char* name;
        int length;
        int ticksBeforeExit;  // 0: still in its load delay
        bool queued;          // something follows in the Queue
        EPlayerState after;
    };
    // The same mp3 appears with and without a queue entry to show both outcomes. In the .ra row
    // the player exits during Waiting, so the check for an ended player must run in that state
    // too.
    const SCase cases[] = {
        {"a.mp3", -1, 40, true, EPlayerState::Standby},
        {"a.mod", 600, 40, true, EPlayerState::Standby},
        {"a.ra", -1, 0, true, EPlayerState::Standby},
        {"a.mp3", -1, 40, false, EPlayerState::Inactive},
    };
    AddFile("next.mid");
    // Without random play, only the queue can supply a next song, which makes the last row end in
    // Inactive.
    settings.RandomPick = 0;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        AddFile(c.name, c.length);
        queue.Clear();
        scheduler.PlayByName(c.name);
        ASSERT_EQ(scheduler.GetState(), EPlayerState::Waiting);
        // 40 ticks are 8 seconds, enough to get past the load delay. Zero ticks leaves the song in
        // Waiting.
        Tick(c.ticksBeforeExit);
        EXPECT_EQ(scheduler.GetState(),
                  c.ticksBeforeExit ? EPlayerState::Playing : EPlayerState::Waiting);
        if (c.queued) queue.Add("next.mid");
        const int stops = engine.stops;
        engine.playerEnded = true;
        Tick();
        EXPECT_EQ(scheduler.GetState(), c.after);
        EXPECT_EQ(engine.stops, stops + 1);  // the engine forgets the ended player
        EXPECT_FALSE(engine.IsActive());
        if (!c.queued) continue;
        // The delay between songs, then the next one.
        EXPECT_EQ(TicksWhile(EPlayerState::Standby), settings.Delays[0] * 5 - 1);
        EXPECT_EQ(engine.plays.back(), "next.mid");
        EXPECT_EQ(scheduler.GetState(), EPlayerState::Playing);
    }
}

// The ended flag is set only after the stop, with a song queued. Inactive ticks must not act on
// it, or the process closing at the user's request would start b.mid.
TEST_F(PlaySchedulerTest, StoppedPlayerIsNotASecondEnd)
{
    AddFile("a.mp3");
    AddFile("b.mid");
    scheduler.PlayByName("a.mp3");
    Tick(20);
    scheduler.StopAndAdvance(false);
    // The player we asked to close goes; that is no song's end.
    engine.playerEnded = true;
    queue.Add("b.mid");
    Tick(100);
    EXPECT_EQ(scheduler.GetState(), EPlayerState::Inactive);
    EXPECT_EQ(engine.plays, std::vector<std::string>{"a.mp3"});
}

// Unlike an external song without a length, a MIDI keeps the bar at 0 and does not flash, and no
// number of ticks ends it; only the sequencer's notice does.
TEST_F(PlaySchedulerTest, MidiWithoutALengthWaitsForTheNoticeWithASteadyBar)
{
    AddFile("a.mid");
    StartAndPlay("a.mid");
    for (int i = 0; i < 20; ++i) {
        Tick();
        EXPECT_EQ(view.progressPos, 0);
    }
    EXPECT_EQ(scheduler.GetState(), EPlayerState::Playing);
}

// ---- Waiting and Playing ticks ----------------------------------------------------------

TEST_F(PlaySchedulerTest, WaitingGivesThePlayerItsLoadDelayThenCountsFromZero)
{
    AddFile("a.mod", 100, "Tune");
    // The load delay for this kind, in seconds. It is counted down in the time label, which is
    // blank on every other tick so that it blinks.
    settings.Delays[KIND_MOD] = 3;
    scheduler.PlayByName("a.mod");
    EXPECT_EQ(scheduler.GetState(), EPlayerState::Waiting);
    EXPECT_EQ(view.icon, CPlayScheduler::kIconInactive);  // not refreshed before a tick
    view.timeLabels.clear();
    view.captions.clear();

    Tick(4);
    EXPECT_EQ(view.timeLabels, (std::vector<std::string>{"-00:02", "", "-00:02", ""}));
    EXPECT_EQ(view.captions.size(), 2u);
    // The marquee moves on by one character each time the caption is set, so the leading "a" of
    // a.mod is already at the end.
    EXPECT_EQ(view.captions[0], "Jinglor 98: (Wait) .mod: Tune -> 1.21 KB (01:40) <- *** a");
    EXPECT_EQ(view.icon, CPlayScheduler::kIconStandby);

    // Three seconds after the start: e = 3 > d = 2 on the 15th tick.
    EXPECT_EQ(TicksWhile(EPlayerState::Waiting), 11);
    EXPECT_EQ(scheduler.GetState(), EPlayerState::Playing);
    // The start time is set again when Waiting ends, so that loading does not count as playing
    // time and the label begins at 00:00.
    EXPECT_EQ(scheduler.GetStartTime(), clock.Now());
    EXPECT_EQ(view.timeLabel, "00:00");
    EXPECT_EQ(view.progressPos, 0);
}

// Even with no load delay the change to Playing happens in a tick and not inside PlayByName.
TEST_F(PlaySchedulerTest, LoadDelayOfZeroEndsWaitingOnTheFirstTick)
{
    AddFile("a.mp3", 100);
    settings.Delays[KIND_MP3] = 0;
    scheduler.PlayByName("a.mp3");
    EXPECT_EQ(TicksWhile(EPlayerState::Waiting), 1);
}

TEST_F(PlaySchedulerTest, PlayingShowsElapsedTimeProgressAndTheRotatingCaption)
{
    AddFile("a.mid", -1, "Tune");
    engine.sequencerLength = 200;
    StartAndPlay("a.mid");
    view.captions.clear();
    // 11 ticks of 0.2 seconds are 2.2 seconds, shown as 2 in both the label and the bar.
    Tick(11);  // 2.2 s
    EXPECT_EQ(view.timeLabel, "00:02");
    EXPECT_EQ(view.progressPos, 2);
    // Phases 1..11 put the caption up on phases 2 and 0, five times so far.
    ASSERT_EQ(view.captions.size(), 5u);
    EXPECT_EQ(view.captions[0], "Jinglor 98: (00:00) .mid: Tune -> 1.21 KB (03:20) <- *** a");
    // The fifth caption is set on tick 10, at 2.0 seconds. Five moves have taken the whole of
    // "a.mid" from the front to the end.
    EXPECT_EQ(view.captions[4], "Jinglor 98: (00:02) : Tune -> 1.21 KB (03:20) <- *** a.mid");
}

// The icons run through a cycle of four: 172, 174, 172, 173. Neighbours always differ, so each of
// the 8 ticks records a change.
TEST_F(PlaySchedulerTest, PlayingIconCyclesAndIsSetOnlyWhenItChanges)
{
    AddFile("a.mid");
    StartAndPlay("a.mid");
    view.iconChanges.clear();
    const int refreshes = view.iconRefreshes;
    Tick(8);
    EXPECT_EQ(view.iconChanges, (std::vector<int>{172, 174, 172, 173, 172, 174, 172, 173}));
    EXPECT_EQ(view.iconRefreshes, refreshes + 8);
}

TEST_F(PlaySchedulerTest, MinimizedWindowCaptionsStartWithRU98)
{
    AddFile("a.mid");
    AddFile("b.mod");
    view.minimized = true;
    StartAndPlay("a.mid");
    // Two ticks are needed because a playing or waiting song sets its caption only on every second
    // one.
    Tick(2);
    EXPECT_EQ(view.caption.rfind("RU98: (00:00) ", 0), 0u) << view.caption;

    scheduler.PlayByName("b.mod");
    Tick(2);
    EXPECT_EQ(view.caption.rfind("RU98: (Wait) ", 0), 0u) << view.caption;

    queue.Add("a.mid");
    scheduler.StopAndAdvance(true);
    Tick(1);
    // The countdown was 29 after the call and is 28 now, an even value on which the caption is
    // set; 28 / 5 rounds up to 6.
    EXPECT_EQ(view.caption, "RU98: (-00:06)");

    // Inactive shows the program's name whatever the window does.
    scheduler.StopAndAdvance(false);
    // Inactive touches the display only on each fourth tick, so fewer ticks could leave the old
    // caption in place.
    Tick(4);
    EXPECT_EQ(view.caption, "Jinglor 98");
}

TEST_F(PlaySchedulerTest, InactiveRefreshesEveryFourthTick)
{
    view.captions.clear();
    Tick(3);
    EXPECT_TRUE(view.captions.empty());
    Tick(1);
    EXPECT_EQ(view.captions, std::vector<std::string>{"Jinglor 98"});
    EXPECT_EQ(view.timeLabel, "");
    EXPECT_EQ(view.progressPos, 0);
    EXPECT_EQ(view.icon, CPlayScheduler::kIconInactive);
    // The icon was already the inactive one, so a refresh with the same value records no change.
    // Remote control alters the value, and the next refresh sets it.
    EXPECT_TRUE(view.iconChanges.empty());

    settings.RemoteControl = 1;
    Tick(4);
    EXPECT_EQ(view.iconChanges, std::vector<int>{CPlayScheduler::kIconStandby});
}

// Only the bar is capped, at 65535. The label still uses the full length: 70000 seconds are 1166
// minutes and 40 seconds.
TEST_F(PlaySchedulerTest, UpdateDisplayCapsTheProgressRangeAt16Bits)
{
    AddFile("long.mid");
    engine.sequencerLength = 70000;
    scheduler.PlayByName("long.mid");
    EXPECT_EQ(view.progressUpper, 65535);
    EXPECT_EQ(view.lengthLabel, "1166:40");
}

TEST_F(PlaySchedulerTest, MarqueeRotatesWholeUtf8Characters)
{
    // The name starts with a character of two bytes in UTF-8. Moving a single byte would split it
    // and leave invalid text at both ends of the marquee.
    AddFile("\xC3\xA9t\xC3\xA9.mid", -1, "x");
    StartAndPlay("\xC3\xA9t\xC3\xA9.mid");
    Tick(2);
    // Two ticks set one caption and so move one character: the front is now "t" and the next
    // two-byte character, and the first one stands whole at the end.
    EXPECT_EQ(scheduler.GetMarquee().substr(0, 3), "t\xC3\xA9");
    EXPECT_EQ(scheduler.GetMarquee().substr(scheduler.GetMarquee().size() - 2), "\xC3\xA9");
}

TEST_F(PlaySchedulerTest, PlayingTicksNeverTouchTheDisk)
{
    AddFile("a.mid");
    AddFile("b.mod", 100000);
    StartAndPlay("a.mid");
    // Set back to 0 after the start, because starting a song does look for its file. Only the 500
    // ticks that follow must do without the disk.
    fs.accesses = 0;
    Tick(500);
    StartAndPlay("b.mod");
    fs.accesses = 0;
    Tick(500);
    EXPECT_EQ(fs.accesses, 0);
    EXPECT_EQ(scheduler.GetState(), EPlayerState::Playing);
}

// ---- the MP3 length poll ---------------------------------------------------------------

TEST_F(PlaySchedulerTest, Mp3WithoutAnAnswerIsAskedThreeTimesThenWarnedOnce)
{
    AddFile("a.mp3");
    scheduler.PlayByName("a.mp3");
    ASSERT_TRUE(timers.IsRunning(CPlayScheduler::kWinampTimer));
    // The poll comes every 2000 ms, which is 10 ticks; the loop below ticks that often before each
    // Fire to keep the clock in step.
    EXPECT_EQ(timers.running[CPlayScheduler::kWinampTimer], 2000);
    for (int i = 1; i <= 3; ++i) {
        Tick(10);
        ASSERT_TRUE(timers.Fire(CPlayScheduler::kWinampTimer)) << i;
        EXPECT_EQ(scheduler.GetWinampTries(), i);
        EXPECT_EQ(engine.queries, i);
        // The warning comes with the third unanswered query and not before, and the timer ends
        // with it.
        EXPECT_EQ(view.warnedNoLength.size(), i == 3 ? 1u : 0u);
    }
    EXPECT_FALSE(timers.IsRunning(CPlayScheduler::kWinampTimer));
    EXPECT_EQ(view.warnedNoLength[0].Filename(), "a.mp3");
    EXPECT_EQ(view.warnedNoLength[0].length, -1);
}

TEST_F(PlaySchedulerTest, Mp3LengthAndPositionFromThePlayerSetTheClock)
{
    AddFile("a.mp3", -1, "Tune");
    view.showsTitles = true;
    scheduler.PlayByName("a.mp3");
    Tick(10);
    // The first poll gets an empty report and the second 245 seconds at position 3400 ms. A report
    // without a length keeps the timer going and changes nothing.
    engine.reports = {{}, {245, 3400}};
    ASSERT_TRUE(timers.Fire(CPlayScheduler::kWinampTimer));
    EXPECT_TRUE(timers.IsRunning(CPlayScheduler::kWinampTimer));
    EXPECT_EQ(scheduler.GetState(), EPlayerState::Waiting);

    Tick(10);
    view.relabels.clear();
    ASSERT_TRUE(timers.Fire(CPlayScheduler::kWinampTimer));
    EXPECT_FALSE(timers.IsRunning(CPlayScheduler::kWinampTimer));
    EXPECT_EQ(scheduler.GetState(), EPlayerState::Playing);
    // The start is dated back by the position rounded to seconds: 3900 / 1000 gives 3. Elapsed
    // time then agrees with the player, and Waiting ends early.
    EXPECT_EQ(scheduler.GetStartTime(), clock.Now() - 3);  // (3400 + 500) / 1000
    EXPECT_EQ(scheduler.GetCurrentSong().length, 245);
    EXPECT_EQ(playlist.GetSong("a.mp3").length, 245);
    EXPECT_EQ(view.lengthLabel, "04:05");
    EXPECT_EQ(view.progressUpper, 245);
    ASSERT_EQ(view.relabels.size(), 1u);
    EXPECT_EQ(view.relabels[0].second, "Tune -> 1.21 KB (04:05) <-");
    // The announcer is called, and sends nothing for a song that now has a length.
    ASSERT_EQ(view.warnedNoLength.size(), 1u);
    EXPECT_EQ(view.warnedNoLength[0].length, 245);
}

// A length is enough to store it and end the poll, but position 0 says nothing about when the song
// began. The state stays Waiting and the load delay runs on.
TEST_F(PlaySchedulerTest, Mp3LengthWithoutPositionKeepsWaiting)
{
    AddFile("a.mp3");
    scheduler.PlayByName("a.mp3");
    engine.reports = {{180, 0}};
    ASSERT_TRUE(timers.Fire(CPlayScheduler::kWinampTimer));
    EXPECT_EQ(scheduler.GetState(), EPlayerState::Waiting);
    EXPECT_EQ(scheduler.GetCurrentSong().length, 180);
    EXPECT_FALSE(timers.IsRunning(CPlayScheduler::kWinampTimer));
}

TEST_F(PlaySchedulerTest, Mp3PollAfterTheSongWasStoppedAsksNobody)
{
    AddFile("a.mp3");
    AddFile("b.mid");
    scheduler.PlayByName("a.mp3");
    scheduler.StopAndAdvance(false);
    engine.reports = {{180, 5000}};
    // The stop has left the poll timer running, so it still fires once. It finds no MP3 playing,
    // asks no process, gives no warning and ends itself.
    ASSERT_TRUE(timers.Fire(CPlayScheduler::kWinampTimer));
    EXPECT_EQ(engine.queries, 0);
    EXPECT_EQ(scheduler.GetState(), EPlayerState::Inactive);
    EXPECT_FALSE(timers.IsRunning(CPlayScheduler::kWinampTimer));
    EXPECT_TRUE(view.warnedNoLength.empty());

    // Nor does one that finds a MIDI playing in the MP3's place.
    scheduler.PlayByName("a.mp3");
    scheduler.PlayByName("b.mid");
    ASSERT_TRUE(timers.Fire(CPlayScheduler::kWinampTimer));
    EXPECT_EQ(engine.queries, 0);
}

// A length read from the file at the start is stored like the sequencer's, and the Queue's
// total is shown again; the player is still asked for an MP3's clock, and for the length of a
// kind no library reads, but the length warning comes only for an MP3 still without one.
TEST_F(PlaySchedulerTest, LengthFromTheFileIsStoredAtTheStart)
{
    struct SCase {
        const char* name;
        int fileLength;
        bool polled;
        bool warnedDirectly;
    };
    // A length from the file does not stop the poll for .mp3, since the player's position is still
    // wanted. Of the kinds played here, only .mp3 and .ra are polled, and only .mp3 leads to a
    // direct call of the warning.
    const SCase cases[] = {
        {"a.mp3", 245, true, true},  // the warning call finds the length and sends nothing
        {"b.mod", 61, false, false},
        {"c.xm", -1, false, false},  // unreadable: its announcement carries the warning
        {"d.ra", -1, true, false},
        {"e.mp3", -1, true, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        AddFile(c.name, -1);
        queue.Add(c.name);
        view.warnedNoLength.clear();
        const int refreshes = view.queuePanelRefreshes;
        // Set only for rows with a length, so the others start as a file nobody could read.
        if (c.fileLength > 0) engine.fileLengths[c.name] = c.fileLength;
        scheduler.PlayByName(c.name);
        ASSERT_EQ(scheduler.GetState(), EPlayerState::Waiting);
        EXPECT_EQ(playlist.GetSong(c.name).length, c.fileLength);
        EXPECT_EQ(scheduler.GetCurrentSong().length, c.fileLength);
        // The panel shows the queue's total length, so it is refreshed just when a length was
        // newly stored.
        EXPECT_EQ(view.queuePanelRefreshes - refreshes, c.fileLength > 0 ? 1 : 0);
        EXPECT_EQ(timers.IsRunning(CPlayScheduler::kWinampTimer), c.polled);
        // Fires the poll up to three times, the number of tries before the warning. The loop ends
        // earlier if the timer has stopped, and never runs for kinds without a poll.
        for (int i = 0; i < 3 && timers.Fire(CPlayScheduler::kWinampTimer); ++i) {}
        EXPECT_EQ(view.warnedNoLength.size(), c.warnedDirectly ? 1u : 0u);
    }
    // One entry of unknown length makes the whole total unknown. With the two known ones it is 245
    // + 61 = 306.
    EXPECT_EQ(queue.TotalLength(playlist), -1);
    queue.Clear();
    for (const char* name : {"a.mp3", "b.mod"}) queue.Add(name);
    EXPECT_EQ(queue.TotalLength(playlist), 245 + 61);
}

// ---- the end of a countdown that starts nothing -----------------------------------------

TEST_F(PlaySchedulerTest, CountdownThatStartsNothingGoesInactiveWithOneBox)
{
    AddFile("a.mid");
    AddFile("gone.mid");
    StartAndPlay("a.mid");
    // The entry stays in the playlist with its old path, so the failure shows only when the
    // countdown ends and the file is looked for.
    fs.files.erase(kDir + "gone.mid");
    queue.Add("gone.mid");
    settings.RandomPick = 0;
    // The tick goes on under the modal box.
    prompter.whileOpen = [this] { Tick(20); };
    scheduler.StopAndAdvance(true);
    TicksWhile(EPlayerState::Standby);
    EXPECT_EQ(prompter.Texts(), std::vector<std::string>{"ERROR: Unable to locate gone.mid!"});
    EXPECT_EQ(scheduler.GetState(), EPlayerState::Inactive);
    // More ticks after the box has closed check that Inactive holds and that the missing file is
    // not tried and reported again.
    Tick(100);
    EXPECT_EQ(prompter.prompts.size(), 1u);
    EXPECT_EQ(engine.plays, std::vector<std::string>{"a.mid"});
}

// A countdown whose start fails stays in Standby, counts the delay down again and goes on
// with the next Queue entry, while its box is still open; a failure under that box shows no
// second one.
TEST_F(PlaySchedulerTest, CountdownWhoseStartFailsGoesOnUnderItsOpenBox)
{
    AddFile("a.mid");
    AddFile("b.mid");
    AddFile("c.mid");
    AddFile("gone.mid");
    StartAndPlay("a.mid");
    fs.files.erase(kDir + "gone.mid");
    engine.failing = {"b.mid"};
    // Makes the fake engine open a box for its failures, as the real one does, so that a second
    // box under the first would be recorded.
    engine.failureBoxes = true;
    for (const char* name : {"gone.mid", "b.mid", "c.mid"}) queue.Add(name);
    settings.RandomPick = 0;
    std::vector<std::string> playsUnderTheBox;
    prompter.whileOpen = [&] {
        // 40 ticks inside the box: 30 use up a new pause and try b.mid, and the last 10 run into
        // the pause after that failure. This leaves the 20 ticks counted below until c.mid.
        Tick(40);
        playsUnderTheBox = engine.plays;
        // Once is enough; otherwise a later box would run another 40 ticks and upset the counts.
        prompter.whileOpen = nullptr;
    };
    scheduler.StopAndAdvance(true);

    // 6 s of 5 ticks, one of them inside the call: gone.mid is looked for on the 29th.
    Tick(28);
    EXPECT_TRUE(prompter.prompts.empty());
    Tick();
    // Under its box the whole delay passed once more and b.mid was tried: it failed too.
    EXPECT_EQ(playsUnderTheBox, (std::vector<std::string>{"a.mid", "b.mid"}));
    EXPECT_EQ(scheduler.GetState(), EPlayerState::Standby);
    EXPECT_EQ(TicksWhile(EPlayerState::Standby), 20);  // the rest of the delay, then c.mid
    EXPECT_EQ(engine.plays, (std::vector<std::string>{"a.mid", "b.mid", "c.mid"}));
    EXPECT_EQ(scheduler.GetState(), EPlayerState::Playing);
    EXPECT_EQ(prompter.Texts(), (std::vector<std::string>{"ERROR: Unable to locate gone.mid!"}));
}

// A start that fails while a song plays (no player for the kind) keeps that song; with its
// box open the song still ends on time and the Queue goes on.
TEST_F(PlaySchedulerTest, FailedStartWithItsBoxOpenDelaysNothing)
{
    AddFile("a.mod", 10);
    AddFile("b.mid");
    AddFile("x.mod");
    queue.Add("b.mid");
    StartAndPlay("a.mod");
    // The engine turns x.mod down without stopping a.mod, so the song's clock must keep running
    // while the box is open.
    engine.refusing = {"x.mod"};
    engine.failureBoxes = true;
    engine.failureText = "ERROR: Jinglor is unable to play x.mod.";
    EPlayerState underTheBox = EPlayerState::Inactive;
    std::string playingUnderTheBox;
    prompter.whileOpen = [&] {
        // 11 s of a.mod, the 6 s between songs, and some.
        Tick(100);
        underTheBox = scheduler.GetState();
        playingUnderTheBox = scheduler.GetCurrentSong().GetFilename();
    };
    scheduler.PlayByName("x.mod");
    EXPECT_EQ(underTheBox, EPlayerState::Playing);
    EXPECT_EQ(playingUnderTheBox, "b.mid");
    // The outer PlayByName returns with a failure only now, after b.mid has started under its box.
    // It must not write its own idea of the state over the newer one.
    EXPECT_EQ(scheduler.GetState(), EPlayerState::Playing);  // the box's start changes nothing
    EXPECT_EQ(engine.plays, (std::vector<std::string>{"a.mod", "x.mod", "b.mid"}));
    EXPECT_EQ(prompter.Texts(),
              std::vector<std::string>{"ERROR: Jinglor is unable to play x.mod."});
}

// The same failure twice in a row with the first box still open: Inactive, and one box.
TEST_F(PlaySchedulerTest, SameFailureTwiceUnderAnOpenBoxShowsOneBox)
{
    AddFile("a.mid");
    for (const char* name : {"b.mod", "c.mod", "d.mod"}) {
        AddFile(name, 100);
        queue.Add(name);
    }
    engine.failing = {"b.mod", "c.mod", "d.mod"};
    engine.failureBoxes = true;
    engine.failureText = "Error code 2 occurred trying to start /opt/xmp";
    StartAndPlay("a.mid");
    // 200 ticks leave room for several pauses of 30 ticks, so d.mod would be tried as well if the
    // second equal failure did not end the run.
    prompter.whileOpen = [this] { Tick(200); };
    scheduler.StopAndAdvance(true);
    Tick(200);
    // b.mod opens the box and c.mod fails under it with the same text. That repeat leads to
    // Inactive, without a box of its own and without a try of d.mod.
    EXPECT_EQ(engine.plays, (std::vector<std::string>{"a.mid", "b.mod", "c.mod"}));
    EXPECT_EQ(scheduler.GetState(), EPlayerState::Inactive);
    EXPECT_EQ(prompter.Texts(),
              std::vector<std::string>{"Error code 2 occurred trying to start /opt/xmp"});
}

// The same failure twice in a row (a player that cannot start) ends the tries: Inactive
// after its second box, and the entries behind it stay queued.
TEST_F(PlaySchedulerTest, SameFailureTwiceInARowGoesInactive)
{
    AddFile("a.mid");
    for (const char* name : {"b.mod", "c.mod", "d.mod"}) {
        AddFile(name, 100);
        queue.Add(name);
    }
    // All three fail with one text. The repeat is recognised by that text, so a different message
    // from c.mod would have let the countdown go on.
    engine.failing = {"b.mod", "c.mod", "d.mod"};
    engine.failureText = "Error code 2 occurred trying to start /opt/xmp";
    StartAndPlay("a.mid");
    scheduler.StopAndAdvance(true);
    Tick(200);
    EXPECT_EQ(engine.plays, (std::vector<std::string>{"a.mid", "b.mod", "c.mod"}));
    EXPECT_EQ(scheduler.GetState(), EPlayerState::Inactive);
    // Only d.mod is left: b.mod and c.mod were taken from the queue when they were tried.
    EXPECT_EQ(queue.GetCount(), 1);
    // A start of its own later begins afresh.
    engine.failing.clear();
    // A start from outside is not held back by the earlier failures. It takes d.mod from the queue
    // and waits for its player to load.
    scheduler.PlayByName("");
    EXPECT_EQ(scheduler.GetState(), EPlayerState::Waiting);
}

TEST_F(PlaySchedulerTest, CountdownWithNothingAllowedShowsItsBoxOnce)
{
    AddFile("a.mid");
    StartAndPlay("a.mid");
    // The pool is built while all kinds are still allowed, so random play has files and the end
    // leads to Standby. The options are switched off after that and first matter when the
    // countdown ends.
    scheduler.RebuildRandomLists();
    for (int k = 0; k < 4; ++k) settings.Play[k] = 0;
    prompter.whileOpen = [this] { Tick(20); };
    scheduler.StopAndAdvance(true);
    Tick(200);
    EXPECT_EQ(prompter.prompts.size(), 1u);
    EXPECT_EQ(scheduler.GetState(), EPlayerState::Inactive);
}

// ---- random picks -----------------------------------------------------------------------

TEST_F(PlaySchedulerTest, EachRandomListYieldsAllItsNamesBeforeOneRepeats)
{
    const std::vector<std::string> names = {"a.mid", "b.mid", "c.mod", "d.mp3", "e.ra"};
    for (const std::string& n : names) AddFile(n, 60);
    scheduler.RebuildRandomLists();
    EXPECT_EQ(scheduler.GetRandomLists().GetList(0, playlist).size(), 5u);
    // Drawn names leave the pool, which is refilled only when it is empty. Five draws in a row are
    // therefore five different names, in each of the three rounds.
    for (int round = 0; round < 3; ++round) {
        std::set<std::string> seen;
        for (std::size_t i = 0; i < names.size(); ++i) {
            scheduler.PlayByName("");
            seen.insert(scheduler.GetCurrentSong().GetFilename());
        }
        EXPECT_EQ(seen.size(), names.size()) << "round " << round;
    }
}

TEST_F(PlaySchedulerTest, RandomListHoldsOnlyLocatedEntriesOfAllowedKinds)
{
    AddFile("a.mid");
    AddFile("b.mp3");
    CSongFile lost("lost.mid", "", "", -1);  // the locate pass found no file for it
    playlist.Add(lost);
    settings.Play[KIND_MP3] = 0;
    scheduler.RebuildRandomLists();
    EXPECT_EQ(scheduler.GetRandomLists().GetList(0, playlist), std::vector<std::string>{"a.mid"});
    // Without alternation everything goes into pool 0, so the pools of the other kinds stay empty.
    for (int k = 1; k < 4; ++k)
        EXPECT_TRUE(scheduler.GetRandomLists().GetList(k, playlist).empty());
}

TEST_F(PlaySchedulerTest, VanishedRandomEntryCausesARebuildNotAFailure)
{
    AddFile("a.mid");
    scheduler.RebuildRandomLists();
    // The pool holds only a name that has left the playlist; b.mid came after the build.
    playlist.RemoveByName("a.mid");
    AddFile("b.mid");
    // The draw yields a.mid, which the playlist no longer knows. The pool is rebuilt from the
    // present playlist instead of showing a box, b.mid is drawn, and this leaves the pool empty
    // again.
    scheduler.PlayByName("");
    EXPECT_TRUE(prompter.prompts.empty());
    EXPECT_EQ(engine.plays, std::vector<std::string>{"b.mid"});
    EXPECT_TRUE(scheduler.GetRandomLists().GetList(0, playlist).empty());
}

TEST_F(PlaySchedulerTest, AlternatingModePicksADifferentKindEachTime)
{
    // With AltRandom each kind has a pool of its own, and a pick avoids the kind of the pick
    // before as long as another allowed kind has files.
    settings.AltRandom = 1;
    for (const char* n : {"a.mid", "b.mid", "c.mid", "d.mid", "e.mp3", "f.mp3", "g.mp3"})
        AddFile(n, 60);
    AddFile("h.mod", 60);
    settings.Play[KIND_MOD] = 0;
    scheduler.RebuildRandomLists();
    EXPECT_EQ(scheduler.GetRandomLists().GetList(KIND_MIDI, playlist).size(), 4u);
    EXPECT_EQ(scheduler.GetRandomLists().GetList(KIND_MP3, playlist).size(), 3u);
    // In this mode a kind that may not play still gets its pool filled, and the option is applied
    // when a kind is chosen. The draws below must never yield h.mod.
    EXPECT_EQ(scheduler.GetRandomLists().GetList(KIND_MOD, playlist).size(), 1u);
    int lastKind = -1;
    // 20 picks from 7 playable files empty both pools more than once, so the change of kind must
    // also hold across refills.
    for (int i = 0; i < 20; ++i) {
        scheduler.PlayByName("");
        const int kind = GetMediaKind(scheduler.GetCurrentSong().Filename());
        EXPECT_TRUE(kind == KIND_MIDI || kind == KIND_MP3) << i;
        EXPECT_NE(kind, lastKind) << i;
        EXPECT_EQ(scheduler.GetRandomLists().GetLastKind(), kind);
        lastKind = kind;
    }
    EXPECT_TRUE(prompter.prompts.empty());
}

// With a single kind to draw from, the rule of changing kinds gives way instead of reporting that
// nothing was found. Six picks from two files also need refills.
TEST_F(PlaySchedulerTest, AlternatingModeWithOnlyMidiPicksMidi)
{
    settings.AltRandom = 1;
    AddFile("a.mid");
    AddFile("b.mid");
    scheduler.RebuildRandomLists();
    for (int i = 0; i < 6; ++i) {
        scheduler.PlayByName("");
        EXPECT_EQ(GetMediaKind(scheduler.GetCurrentSong().Filename()), KIND_MIDI);
    }
    EXPECT_TRUE(prompter.prompts.empty());
}

// With nothing that may be drawn the box says so, once, in either mode.
TEST_F(PlaySchedulerTest, NothingToDrawSaysSoOnce)
{
    for (int alternating : {0, 1}) {
        SCOPED_TRACE(alternating);
        prompter.prompts.clear();
        settings.AltRandom = alternating;
        AddFile("a.mod");
        // The only file is of a kind that may not play, while other kinds stay allowed. This leads
        // to the box about finding no files and not to the one about the options.
        settings.Play[KIND_MOD] = 0;
        scheduler.RebuildRandomLists();
        scheduler.PlayByName("");
        EXPECT_EQ(prompter.Texts(), (std::vector<std::string>{
                                        "ERROR: Jinglor is unable to find any files to play!"}));
        EXPECT_TRUE(engine.plays.empty());
    }
}

TEST_F(PlaySchedulerTest, RebuildingOneKindLeavesTheOthersAlone)
{
    AddFile("a.mid");
    AddFile("b.mp3");
    // Without alternation pool 0 holds every kind; rebuilding another kind adds nothing.
    scheduler.RebuildRandomLists();
    scheduler.RebuildRandomLists(KIND_MP3);
    // If the call for MP3 had added to pool 0, b.mp3 would be listed twice.
    EXPECT_EQ(scheduler.GetRandomLists().GetList(0, playlist),
              (std::vector<std::string>{"a.mid", "b.mp3"}));

    settings.AltRandom = 1;
    scheduler.RebuildRandomLists();
    // c.mid arrives after the full build. The rebuild that follows is for MP3 alone, so the MIDI
    // pool must go on without it.
    AddFile("c.mid");
    scheduler.RebuildRandomLists(KIND_MP3);
    EXPECT_EQ(scheduler.GetRandomLists().GetList(KIND_MIDI, playlist),
              std::vector<std::string>{"a.mid"});
    EXPECT_TRUE(scheduler.GetRandomLists().HasFiles(KIND_MP3));
    EXPECT_FALSE(scheduler.GetRandomLists().HasFiles(KIND_RA));
}

}  // namespace
