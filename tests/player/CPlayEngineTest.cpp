// Tests of CPlayEngine over a scripted sequencer, process control and player query.
#include "player/CPlayEngine.h"

#include "fakes/CFakeMci.h"
#include "fakes/CFakeProcessControl.h"
#include "library/MediaKinds.h"
#include "platform/IPrompter.h"
#include "player/CJinglorSettings.h"
#include "player/CTrackedPlayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A prompter that notes, with every box, how far the sequencer and the process control had
// got, so a test can tell a stop that came before the box from one that came after.
class COrderPrompter final : public IPrompter {
public:
    // One recorded box. The two counts are the sizes of the fakes' logs at the moment the box
    // opened, so mciCommandsBefore == 2 after a stop and a close proves that both were sent before
    // the user saw anything.
    struct SBox {
        std::string text;
        EPromptIcon icon;
        std::size_t mciCommandsBefore;
        std::size_t closeRequestsBefore;
    };
    // Keeps references to both fakes and reads them on every Ask, so they must outlive this
    // object.
    COrderPrompter(const CFakeMci& mci, const CFakeProcessControl& processes)
        : mci_(mci), processes_(processes)
    {
    }
    std::vector<SBox> boxes;

    EPromptAnswer Ask(const SPrompt& prompt) override
    {
        // The log sizes are read here and not when the test looks, because commands sent after the
        // box would otherwise be counted as well.
        boxes.push_back(
            {prompt.text, prompt.icon, mci_.commands.size(), processes_.closeRequests.size()});
        return prompt.defaultAnswer;
    }
    EImportAnswer AskImport(const std::string&, const std::string&, const std::string&) override
    {
        return EImportAnswer::No;
    }

private:
    const CFakeMci& mci_;
    const CFakeProcessControl& processes_;
};

// Builds a playlist entry that has already been located. An empty path stands for a file that was
// not found, and length -1 for an unknown length.
CSongFile Song(const std::string& filename, const std::string& path, int length = -1)
{
    CSongFile song(filename, "Title of " + filename, "Desc", length);
    song.SetCachedPath(path);
    return song;
}

class PlayEngineTest : public ::testing::Test {
protected:
    // Members are built in the order they are declared, whatever order this list has, so the fakes
    // and the tracked pid exist before the prompter and the engine that are given them. Keep
    // prompter and engine below them.
    PlayEngineTest() : prompter(mci, processes), engine(mci, processes, query, prompter, tracked)
    {
        engine.SetNotifyWindow(true);
        // Only the external kinds get a program, as MIDI goes to the sequencer. The MP3 player's
        // path holds a space on purpose, so that a launch which split the path would be noticed.
        settings.Players[KIND_MOD] = "/usr/bin/xmp";
        settings.Players[KIND_MP3] = "/opt/my players/mpv";
        settings.Players[KIND_RA] = "/usr/bin/realplay";
    }

    CFakeMci mci;
    CFakeProcessControl processes;
    CFakePlayerQuery query;
    CTrackedPlayer tracked;
    COrderPrompter prompter;
    CPlayEngine engine;
    CJinglorSettings settings;
};

TEST_F(PlayEngineTest, MidiOpensTheQuotedPathPlaysAndAsksTheLength)
{
    // The sequencer answers in milliseconds: 183500 / 1000 is 183.5, which the engine keeps as
    // 183.
    mci.lengthAnswer = "183500";
    ASSERT_TRUE(engine.Play(Song("my song.mid", "/music/my dir/my song.mid"), settings));

    // Exactly four commands also shows that a first Play sends no stop or close, since nothing was
    // active. The time format must be set before the length is asked for, or the answer would not
    // be in milliseconds.
    ASSERT_EQ(mci.commands.size(), 4u);
    EXPECT_EQ(mci.commands[0].text, "open \"/music/my dir/my song.mid\" alias sequencer wait");
    EXPECT_TRUE(mci.commands[0].notify);
    EXPECT_EQ(mci.commands[1].text, "play sequencer notify");
    EXPECT_TRUE(mci.commands[1].notify);
    EXPECT_EQ(mci.commands[2].text, "set sequencer time format milliseconds");
    EXPECT_EQ(mci.commands[3].text, "status sequencer length");
    EXPECT_EQ(mci.commands[3].returnSize, 50u);

    EXPECT_TRUE(engine.IsMidi());
    EXPECT_TRUE(engine.IsActive());
    EXPECT_EQ(engine.GetCurrentSong().Filename(), "my song.mid");
    EXPECT_EQ(engine.GetCurrentSong().Title(), "Title of my song.mid");
    EXPECT_EQ(engine.GetCurrentSong().length, 183);  // truncated, not rounded
    EXPECT_TRUE(prompter.boxes.empty());
}

TEST_F(PlayEngineTest, MidiLengthComesFromTheSequencerInWholeSeconds)
{
    struct SCase {
        const char* answer;
        int length;
    };
    // Less than one whole second counts as unknown: 999 / 1000 is 0, which is stored as -1, while
    // 1000 gives 1. Empty, unreadable and negative answers end in -1 as well.
    const SCase cases[] = {{"999", -1},   {"1000", 1},  {"0", -1},    {"", -1},
                           {"61999", 61}, {"junk", -1}, {"-5000", -1}};
    for (const SCase& c : cases) {
        mci.lengthAnswer = c.answer;
        // The playlist's own length is replaced by what the sequencer says.
        ASSERT_TRUE(engine.Play(Song("a.mid", "/m/a.mid", 300), settings)) << c.answer;
        EXPECT_EQ(engine.GetCurrentSong().length, c.length) << c.answer;
    }
}

TEST_F(PlayEngineTest, NoNoticesAreAskedForBeforeANotifyWindowIsSet)
{
    // A second engine over the same fakes that never gets SetNotifyWindow. The play text may still
    // hold the word notify; what is checked is the flag sent along with the open and play
    // commands.
    CPlayEngine bare(mci, processes, query, prompter, tracked);
    ASSERT_TRUE(bare.Play(Song("a.mid", "/m/a.mid"), settings));
    EXPECT_FALSE(mci.commands[0].notify);
    EXPECT_FALSE(mci.commands[1].notify);
}

// A failed open is still followed by a close of the alias, and only then by the box. The notify
// flag stays off for the close, so no notice can come from it.
TEST_F(PlayEngineTest, MidiOpenErrorClosesTheAliasAndShowsTheQuotedPath)
{
    // The fake fails the command with this key and returns 275, and the engine then asks for the
    // text of that number with a buffer of 256.
    mci.failures["open"] = 275;
    mci.errorTexts[275] = "Cannot find the specified file.";
    EXPECT_FALSE(engine.Play(Song("x y.mid", "/m/x y.mid"), settings));

    ASSERT_EQ(mci.Texts(), (std::vector<std::string>{"open \"/m/x y.mid\" alias sequencer wait",
                                                     "close sequencer"}));
    EXPECT_FALSE(mci.commands[1].notify);
    ASSERT_EQ(mci.errorTextSizes, std::vector<std::size_t>{256});
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].text,
              "Error 275 occurred while opening \"/m/x y.mid\":\nCannot find the specified file.");
    EXPECT_EQ(prompter.boxes[0].mciCommandsBefore, 2u);  // closed before the box
    EXPECT_FALSE(engine.IsActive());
}

// Here the open succeeded, so the close is what releases the alias; without it the next open under
// the same alias would meet one still in use. The wording differs from that of the open error.
TEST_F(PlayEngineTest, MidiPlayErrorClosesTheAliasAndShowsItsOwnText)
{
    mci.failures["play"] = 278;
    mci.errorTexts[278] = "The device is busy.";
    EXPECT_FALSE(engine.Play(Song("a.mid", "/m/a.mid"), settings));

    EXPECT_EQ(mci.Texts(), (std::vector<std::string>{"open \"/m/a.mid\" alias sequencer wait",
                                                     "play sequencer notify", "close sequencer"}));
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].text,
              "Error 278 occurred while attempting to play \"/m/a.mid\":\nThe device is busy.");
    EXPECT_FALSE(engine.IsActive());
}

TEST_F(PlayEngineTest, StopOfMidiStopsThenClosesAndDoesNothingTwice)
{
    ASSERT_TRUE(engine.Play(Song("a.mid", "/m/a.mid"), settings));
    // Drops the open and play commands so that the list holds only what Stop sends.
    mci.commands.clear();
    engine.Stop();
    EXPECT_EQ(mci.Texts(), (std::vector<std::string>{"stop sequencer", "close sequencer"}));
    EXPECT_FALSE(mci.commands[0].notify);
    EXPECT_FALSE(mci.commands[1].notify);
    EXPECT_FALSE(engine.IsActive());

    // The second Stop finds the engine inactive and sends nothing, so the count stays at the two
    // commands of the first.
    engine.Stop();
    EXPECT_EQ(mci.commands.size(), 2u);
}

// A song without a path is refused only after the playing one has been stopped, which is the
// reverse of the missing-player case, where the old song goes on.
TEST_F(PlayEngineTest, MissingMidiPathStopsTheCurrentSongFirst)
{
    ASSERT_TRUE(engine.Play(Song("old.mid", "/m/old.mid"), settings));
    mci.commands.clear();

    EXPECT_FALSE(engine.Play(Song("gone.mid", ""), settings));
    EXPECT_EQ(mci.Texts(), (std::vector<std::string>{"stop sequencer", "close sequencer"}));
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].text, "Unable to locate gone.mid");
    // Two commands before the box means the stop and the close had both gone out when it opened.
    EXPECT_EQ(prompter.boxes[0].mciCommandsBefore, 2u);
    EXPECT_FALSE(engine.IsActive());
    // The current song stays the last one started successfully.
    EXPECT_EQ(engine.GetCurrentSong().Filename(), "old.mid");
}

// A name a command string cannot quote is handed to the sequencer as it is, and plays.
TEST_F(PlayEngineTest, MidiPathWithAQuoteIsHandedOverAsItIs)
{
    for (const std::string path : {"/m/say \"hi\".mid", "/m/x\" alias other wait.mid"}) {
        // Each pass plays over the song of the pass before, so the list is cleared to hold this
        // pass's path alone.
        mci.openedPaths.clear();
        ASSERT_TRUE(engine.Play(Song("a.mid", path), settings)) << path;
        EXPECT_EQ(mci.openedPaths, std::vector<std::string>{path});
        EXPECT_TRUE(engine.IsActive());
    }
    EXPECT_TRUE(prompter.boxes.empty());
}

// Every failure shows one box and is told again by GetLastError, so the scheduler can tell
// the same failure twice in a row.
TEST_F(PlayEngineTest, LastErrorIsTheTextOfTheBoxShown)
{
    // Makes every launch fail with code 2 from here on. The MIDI start at the end still succeeds,
    // because it goes through the sequencer and launches no process.
    processes.failWithCode = 2;
    EXPECT_FALSE(engine.Play(Song("a.mod", "/m/a.mod"), settings));
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(engine.GetLastError(), prompter.boxes.back().text);
    EXPECT_EQ(engine.GetLastError(), "Error code 2 occurred trying to start /usr/bin/xmp");
    EXPECT_FALSE(engine.Play(Song("gone.mid", ""), settings));
    EXPECT_EQ(engine.GetLastError(), "Unable to locate gone.mid");
    // A successful start empties the error text, so an old failure cannot be taken for a repeat of
    // a new one.
    ASSERT_TRUE(engine.Play(Song("b.mid", "/m/b.mid"), settings));
    EXPECT_EQ(engine.GetLastError(), "");
}

// The configured player is checked before anything is stopped. If the order were turned round, a
// kind without a player would silence the song that plays.
TEST_F(PlayEngineTest, NoPlayerForTheKindKeepsTheCurrentSongPlaying)
{
    struct SCase {
        const char* file;
        int kind;
        const char* kindName;
    };
    const SCase cases[] = {{"tune.mod", KIND_MOD, "a MOD"},
                           {"tune.mp3", KIND_MP3, "an MP3"},
                           {"tune.ra", KIND_RA, "a RealAudio"}};
    ASSERT_TRUE(engine.Play(Song("old.mid", "/m/old.mid"), settings));
    for (const SCase& c : cases) {
        // A fresh copy with just this kind's player removed, so each row fails for its own kind
        // and not for one cleared earlier.
        CJinglorSettings none = settings;
        none.Players[c.kind].clear();
        mci.commands.clear();
        prompter.boxes.clear();

        EXPECT_FALSE(engine.Play(Song(c.file, std::string("/m/") + c.file), none));
        ASSERT_EQ(prompter.boxes.size(), 1u);
        // The article belongs to kindName because it varies: "a MOD" but "an MP3".
        EXPECT_EQ(prompter.boxes[0].text,
                  std::string("ERROR: Jinglor is unable to play ") + c.file +
                      ".\nYou must assign " + c.kindName +
                      " player in the Options Dialog before you can play files of this type.");
        EXPECT_EQ(prompter.boxes[0].icon, EPromptIcon::Error);
        EXPECT_TRUE(mci.commands.empty()) << "nothing was stopped";
        EXPECT_TRUE(processes.launches.empty());
        EXPECT_TRUE(engine.IsActive());
        EXPECT_TRUE(engine.IsMidi());
        EXPECT_EQ(engine.GetCurrentSong().Filename(), "old.mid");
    }
}

// Program and file are handed over as two separate strings, so spaces in either need no quoting.
// No length is set for this path in the query, and the playlist's 200 stands.
TEST_F(PlayEngineTest, ExternalPlayerGetsBothPathsWholeAndIsTracked)
{
    ASSERT_TRUE(engine.Play(Song("my tune.mp3", "/music/my dir/my tune.mp3", 200), settings));
    ASSERT_EQ(processes.launches.size(), 1u);
    EXPECT_EQ(processes.launches[0].program, "/opt/my players/mpv");
    EXPECT_EQ(processes.launches[0].file, "/music/my dir/my tune.mp3");
    // The fake's first process gets pid 4200 and the next 4201; later tests tell the processes
    // apart by these numbers.
    EXPECT_EQ(tracked.Get(), 4200);
    EXPECT_FALSE(engine.IsMidi());
    EXPECT_TRUE(engine.IsActive());
    EXPECT_EQ(engine.GetCurrentSong().Filename(), "my tune.mp3");
    EXPECT_EQ(engine.GetCurrentSong().length, 200);
    EXPECT_TRUE(mci.commands.empty());
}

// Stopping an external song sends one close request to the tracked pid and then resets it to
// kNone. A second Stop therefore has nobody to ask.
TEST_F(PlayEngineTest, ExternalStopAsksThePlayerToCloseAndForgetsIt)
{
    ASSERT_TRUE(engine.Play(Song("a.mod", "/m/a.mod"), settings));
    engine.Stop();
    EXPECT_EQ(processes.closeRequests, std::vector<long>{4200});
    EXPECT_EQ(tracked.Get(), CTrackedPlayer::kNone);
    EXPECT_FALSE(engine.IsActive());

    engine.Stop();
    EXPECT_EQ(processes.closeRequests.size(), 1u);
}

TEST_F(PlayEngineTest, MidiThenExternalClosesTheSequencerBeforeTheLaunch)
{
    ASSERT_TRUE(engine.Play(Song("a.mid", "/m/a.mid"), settings));
    // Clears the log so that it shows only what the second Play does to the sequencer.
    mci.commands.clear();
    ASSERT_TRUE(engine.Play(Song("b.ra", "/m/b.ra"), settings));
    EXPECT_EQ(mci.Texts(), (std::vector<std::string>{"stop sequencer", "close sequencer"}));
    EXPECT_FALSE(engine.IsMidi());
    ASSERT_EQ(processes.launches.size(), 1u);
    EXPECT_EQ(processes.launches[0].program, "/usr/bin/realplay");
}

TEST_F(PlayEngineTest, MissingExternalPathStopsThePlayerFirst)
{
    ASSERT_TRUE(engine.Play(Song("a.mod", "/m/a.mod"), settings));
    EXPECT_FALSE(engine.Play(Song("gone.mp3", ""), settings));
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].text, "Unable to locate gone.mp3");
    // One request before the box: the running player was asked to close before the user was told
    // about the missing file.
    EXPECT_EQ(prompter.boxes[0].closeRequestsBefore, 1u);
    EXPECT_EQ(processes.launches.size(), 1u);
    EXPECT_EQ(tracked.Get(), CTrackedPlayer::kNone);
    EXPECT_FALSE(engine.IsActive());
}

// The old player is asked to close before the new launch is tried, so a failed launch leaves
// neither song playing and no pid tracked.
TEST_F(PlayEngineTest, FailedLaunchNamesTheConfiguredPlayerAndTracksNothing)
{
    ASSERT_TRUE(engine.Play(Song("a.mod", "/m/a.mod"), settings));
    processes.failWithCode = 2;
    EXPECT_FALSE(engine.Play(Song("b.mp3", "/m/b.mp3"), settings));
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].text, "Error code 2 occurred trying to start /opt/my players/mpv");
    EXPECT_EQ(processes.closeRequests, std::vector<long>{4200});
    EXPECT_EQ(tracked.Get(), CTrackedPlayer::kNone);
    EXPECT_FALSE(engine.IsActive());
    // Nothing is tracked, so a later stop asks nobody to close.
    engine.Stop();
    EXPECT_EQ(processes.closeRequests.size(), 1u);
}

TEST_F(PlayEngineTest, BothEnginesShareTheTrackedPlayer)
{
    // A second engine with its own state but the same CTrackedPlayer. Its launch puts 4201 in the
    // place of the first engine's 4200.
    CPlayEngine auditioner(mci, processes, query, prompter, tracked);
    ASSERT_TRUE(engine.Play(Song("a.mod", "/m/a.mod"), settings));
    ASSERT_TRUE(auditioner.Play(Song("b.mp3", "/m/b.mp3"), settings));
    EXPECT_EQ(tracked.Get(), 4201);

    // The auditioner's stop closes the player that runs and forgets it for both.
    auditioner.Stop();
    EXPECT_EQ(processes.closeRequests, std::vector<long>{4201});
    // The first engine still counts itself active here, but the shared pid is already kNone. Its
    // Stop clears its own state and sends no second request.
    engine.Stop();
    EXPECT_EQ(processes.closeRequests.size(), 1u);
    EXPECT_FALSE(engine.IsActive());
}

// The end of the player process is the end of the song, but only of the process that this
// engine started for the song now playing.
TEST_F(PlayEngineTest, PlayerEndedOnlyWhenItsOwnProcessHasEnded)
{
    EXPECT_FALSE(engine.HasPlayerEnded());  // nothing plays
    ASSERT_TRUE(engine.Play(Song("a.mod", "/m/a.mod"), settings));
    EXPECT_FALSE(engine.HasPlayerEnded());
    processes.ended.insert(9999);  // somebody else's pid
    EXPECT_FALSE(engine.HasPlayerEnded());
    // Pid 4200 belongs to the song now playing, so its end is reported, unlike that of 9999 above.
    processes.ended.insert(4200);
    EXPECT_TRUE(engine.HasPlayerEnded());
    EXPECT_TRUE(engine.IsActive());  // the scheduler decides; the engine keeps its flags

    // The next song is a new process, not yet ended.
    ASSERT_TRUE(engine.Play(Song("b.mp3", "/m/b.mp3"), settings));
    EXPECT_FALSE(engine.HasPlayerEnded());
    processes.ended.insert(4201);
    EXPECT_TRUE(engine.HasPlayerEnded());
    engine.Stop();
    EXPECT_FALSE(engine.HasPlayerEnded());

    // A MIDI song has no process; a failed launch leaves none to watch.
    processes.ended.insert(CTrackedPlayer::kNone);
    ASSERT_TRUE(engine.Play(Song("c.mid", "/m/c.mid"), settings));
    EXPECT_FALSE(engine.HasPlayerEnded());
    processes.failWithCode = 2;
    EXPECT_FALSE(engine.Play(Song("d.mp3", "/m/d.mp3"), settings));
    EXPECT_FALSE(engine.HasPlayerEnded());
}

TEST_F(PlayEngineTest, ExternalSongTakesTheLengthItsFileHolds)
{
    struct SCase {
        const char* name;
        int playlistLength;
        int fileLength;  // what the file says; -1 when nothing reads it
        int length;      // the current song's length after the start
    };
    // A positive length from the file wins even over a known playlist length (100 becomes 61).
    // With -1 or 0 from the file the playlist's value stays, so 90 is kept and 0 does not replace
    // -1.
    const SCase cases[] = {{"a.mp3", -1, 245, 245},
                           {"a.mod", 100, 61, 61},
                           {"a.xm", 90, -1, 90},
                           {"a.ra", -1, -1, -1},
                           {"a.it", -1, 0, -1}};
    for (const SCase& c : cases) {
        const std::string path = std::string("/m/") + c.name;
        query.fileLengths[path] = c.fileLength;
        ASSERT_TRUE(engine.Play(Song(c.name, path, c.playlistLength), settings)) << c.name;
        EXPECT_EQ(engine.GetCurrentSong().length, c.length) << c.name;
        EXPECT_EQ(query.lengthsRead.back(), path);
    }
    // The sequencer gives a MIDI file's length; a player that could not start, none.
    query.lengthsRead.clear();
    // Both starts must leave the list of read files empty: the MIDI song never asks the query, and
    // the failed launch returns before it would.
    ASSERT_TRUE(engine.Play(Song("b.mid", "/m/b.mid"), settings));
    processes.failWithCode = 2;
    EXPECT_FALSE(engine.Play(Song("b.mp3", "/m/b.mp3"), settings));
    EXPECT_TRUE(query.lengthsRead.empty());
}

TEST_F(PlayEngineTest, WinampQueryReportsOnlyAKnownLength)
{
    ASSERT_TRUE(engine.Play(Song("a.mp3", "/m/a.mp3"), settings));
    // Four scripted answers, used up in order by the four calls below. In the second a position of
    // 5000 comes without a length and is dropped, so the report stays at 0 and 0.
    query.answers = {{false, 0, 0}, {true, 0, 5000}, {true, 240, 0}, {true, 240, 7600}};

    SPlayerReport none = engine.QueryWinamp();
    EXPECT_EQ(none.lengthSeconds, 0);
    EXPECT_EQ(none.positionMs, 0);
    SPlayerReport noLength = engine.QueryWinamp();
    EXPECT_EQ(noLength.lengthSeconds, 0);
    EXPECT_EQ(noLength.positionMs, 0);  // a position without a length is not asked for
    SPlayerReport lengthOnly = engine.QueryWinamp();
    EXPECT_EQ(lengthOnly.lengthSeconds, 240);
    EXPECT_EQ(lengthOnly.positionMs, 0);
    SPlayerReport both = engine.QueryWinamp();
    EXPECT_EQ(both.lengthSeconds, 240);
    EXPECT_EQ(both.positionMs, 7600);
    // Every query went to the tracked process, also after answers that gave nothing.
    EXPECT_EQ(query.askedPids, (std::vector<long>{4200, 4200, 4200, 4200}));
}

// An unknown file type makes Play return false before it touches the sequencer, a process or the
// prompter. The caller gets no box from the engine for it.
TEST_F(PlayEngineTest, FileOfNoKindIsNotPlayed)
{
    EXPECT_FALSE(engine.Play(Song("notes.txt", "/m/notes.txt"), settings));
    EXPECT_TRUE(mci.commands.empty());
    EXPECT_TRUE(processes.launches.empty());
    EXPECT_TRUE(prompter.boxes.empty());
}

}  // namespace
