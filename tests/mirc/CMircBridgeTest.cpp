// Announcements, the jukebox and sound pokes, suggestions, information requests, options.
#include "BridgeFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// mIRC's control characters: 0x03 starts or ends a colour, 0x01 encloses a CTCP message and 0x02
// switches bold. They are kept apart from the text because a digit right after the escape, as in
// "12Jinglor", would be read as part of it.
const std::string C = "\x03";
const std::string A = "\x01";
const std::string B = "\x02";

class MircBridge : public ::testing::Test, public BridgeFixture {
protected:
    void SetUp() override
    {
        // Play and Broadcast are indexed by media kind. Kinds 0 and 1, MIDI and MOD, are switched
        // on here, and the tests turn off what they need silent.
        settings.Play[0] = settings.Play[1] = 1;
        settings.Broadcast[0] = settings.Broadcast[1] = 1;
    }
};

// ---- Announcements ----

TEST_F(MircBridge, FirstSongIsBroadcastEchoedAndEndsWithAnEmptyLine)
{
    // LocalDisplay adds the /echo line, and the blank between the channels becomes a comma in the
    // target list.
    settings.LocalDisplay = 1;
    settings.Channels = "#a #b";
    CSongFile song("tune.mid", "Tune", "Me", 225);
    bridge.AnnounceSong(song, 1000);

    // The song has no file on disk, so its size is unknown, while 225 seconds read as 03:45. The
    // same info text appears in both the message and the echo.
    const std::string info =
        C + "4" + B + B + "Tune " + C + "7(Me)" + C + " " + C + "3-> (size unknown) (03:45) <-" + C;
    EXPECT_EQ(Batch(), "/raw -q privmsg #a,#b :" + A + "SOUND tune.mid" + A + "\r\n" +
                           "//.msg #a,#b " + C + "12Jinglor 98:" + C + " " + info + " " + C +
                           "10To get: ! $+ $me tune.mid" + C + "\r\n" + "/echo -a " + C +
                           "12*** tune.mid:" + C + " " + info + "\r\n" + "\r\n");
    // mIRC gets one command naming the batch file, not the lines themselves.
    EXPECT_EQ(Sent(), std::vector<std::string>{"mIRC|/jg_ddeevent /prog/jgt_out.tmp"});
    EXPECT_EQ(scheduler.GetLastAnnouncedName(), "tune.mid");
    EXPECT_EQ(scheduler.GetLastAnnouncedStart(), 1000);
}

// With no channels set, the target is $jg_allchan, which is left for mIRC to fill in. An empty
// description drops its parentheses, and since LocalDisplay is not set here there is no /echo
// line.
TEST_F(MircBridge, PlainFormWithoutColourAndTheDefaultDestination)
{
    settings.ColorBroadcast = 0;
    AddSong("a.mid", "Song", "", 90, 2048);
    bridge.AnnounceSong(playlist.GetSong("a.mid"), 1000);
    EXPECT_EQ(Batch(), "/raw -q privmsg $jg_allchan :" + A + "SOUND a.mid" + A + "\r\n" +
                           "//.msg $jg_allchan Jinglor 98: Song -> 2.00 KB (01:30) <- To get: ! $+ "
                           "$me a.mid\r\n\r\n");
}

TEST_F(MircBridge, ColourTwoColoursTheLineButNotTheInfo)
{
    settings.ColorBroadcast = 2;
    // A length of -1 is unknown and drops the time altogether, so nothing stands between the size
    // and the closing arrow.
    bridge.AnnounceSong(CSongFile("a.mid", "Song", "", -1), 1000);
    EXPECT_NE(Batch().find("//.msg $jg_allchan " + C + "12Jinglor 98:" + C +
                           " Song -> (size unknown) <- " + C + "10To get"),
              std::string::npos)
        << Batch();
}

TEST_F(MircBridge, SameSongTwiceInARowIsAnnouncedOnce)
{
    bridge.AnnounceSong(CSongFile("a.mid", "", "", 10), 1000);
    // Removing the batch first makes a second write visible: had the repeat been announced, the
    // file would be back. The start time still moves on to 2000, so the next song is measured from
    // the repeat.
    fs.files.erase(kBatch);
    bridge.AnnounceSong(CSongFile("a.mid", "", "", 10), 2000);
    EXPECT_EQ(Batch(), "<none>");
    EXPECT_EQ(dde.pokes.size(), 1u);
    EXPECT_EQ(scheduler.GetLastAnnouncedStart(), 2000);
}

TEST_F(MircBridge, ThirtySecondRuleMeasuresFromTheSongBefore)
{
    settings.LocalDisplay = 1;
    bridge.AnnounceSong(CSongFile("a.mid", "", "", 10), 1000);
    // b starts 29 seconds after a, one too few for a public line, but the local echo is not held
    // back. c starts 30 seconds after b, which is enough.
    bridge.AnnounceSong(CSongFile("b.mid", "", "", 10), 1029);
    EXPECT_EQ(Batch().find("/raw"), std::string::npos);
    EXPECT_NE(Batch().find("/echo -a"), std::string::npos);
    bridge.AnnounceSong(CSongFile("c.mid", "", "", 10), 1059);
    EXPECT_NE(Batch().find("SOUND c.mid"), std::string::npos);
}

TEST_F(MircBridge, RemoteControlSilencesPublicLines)
{
    // Only the closing empty line is left, so the batch is still written although nothing is said
    // in public.
    settings.RemoteControl = 1;
    bridge.AnnounceSong(CSongFile("a.mid", "", "", 10), 1000);
    EXPECT_EQ(Batch(), "\r\n");
}

TEST_F(MircBridge, NoLengthWarningForModAndRealAudioOnly)
{
    const std::string warning =
        "/echo -a " + C +
        "4*** WARNING: x.mod does not have a length set! Jinglor "
        "will not be able to continue past this file until you set a length for it." +
        C;
    // With the MOD broadcast off, the warning is all that comes before the closing line, so the
    // whole batch can be compared.
    settings.Broadcast[1] = 0;
    bridge.AnnounceSong(CSongFile("x.mod", "", "", -1), 1000);
    EXPECT_EQ(Batch(), warning + "\r\n\r\n");

    struct Case {
        const char* name;
        int length;
        bool warned;
    };
    const Case cases[] = {
        {"y.ra", -1, true}, {"y.mod", 100, false}, {"y.mid", -1, false}, {"y.mp3", -1, false}};
    // The names differ, so none is skipped as a repeat. From the second on, the songs start zero
    // seconds apart and get no public line, yet the warning must not depend on that.
    for (const Case& c : cases) {
        bridge.AnnounceSong(CSongFile(c.name, "", "", c.length), 5000);
        EXPECT_EQ(Batch().find("WARNING") != std::string::npos, c.warned) << c.name;
    }
}

TEST_F(MircBridge, WarnNoLengthAloneGoesStraightToMirc)
{
    // With no batch to write into, the line is poked at once. An mp3 is warned about here although
    // AnnounceSong would not do so: the choice by kind is made there, not in this method.
    bridge.WarnNoLength(CSongFile("s.mp3", "", "", -1), nullptr);
    ASSERT_EQ(dde.pokes.size(), 1u);
    EXPECT_EQ(dde.pokes[0].service, "mIRC");
    EXPECT_NE(dde.pokes[0].data.find("s.mp3 does not have a length set!"), std::string::npos);
}

TEST_F(MircBridge, BatchThatCannotBeOpenedIsReportedAndStillRemembered)
{
    // The user is told once and mIRC is not sent to a file that was not written. The song counts
    // as announced all the same.
    fs.failWrites = true;
    bridge.AnnounceSong(CSongFile("a.mid", "", "", 10), 1000);
    EXPECT_EQ(prompter.Texts(),
              std::vector<std::string>{"Jinglor(): Unable to open temporary file for writing!"});
    EXPECT_TRUE(dde.pokes.empty());
    EXPECT_EQ(scheduler.GetLastAnnouncedName(), "a.mid");
}

TEST_F(MircBridge, OtherUsersTextNeverAddsALineOrCommand)
{
    settings.LocalDisplay = 1;
    // The title carries a line break and a '|', which separates commands in mIRC, and the
    // description a '$', which starts an identifier. All three must arrive as plain text.
    bridge.AnnounceSong(CSongFile("evil.mid", "x\r\n/quit | /exit", "$findfile(/)", 10), 1000);
    const std::string batch = Batch();
    // Four lines: CTCP, message, echo, the empty one.
    int lines = 0;
    for (std::size_t p = batch.find("\r\n"); p != std::string::npos; p = batch.find("\r\n", p + 2))
        ++lines;
    EXPECT_EQ(lines, 4);
    EXPECT_EQ(batch.find(" | "), std::string::npos);
    // Only this line is checked for the identifier. It begins with "//", which makes mIRC evaluate
    // identifiers, so the '$' is spelled $chr(36) and joined to the word after it.
    const std::string message = batch.substr(batch.find("//.msg"));
    EXPECT_EQ(message.substr(0, message.find("\r\n")).find("$findfile"), std::string::npos);
    EXPECT_NE(message.find("$chr(36) $+ findfile"), std::string::npos);
}

// ---- Requests and sounds ----

TEST_F(MircBridge, QueueChecksThePlaylistAndLogsAsSpelled)
{
    // The playlist is searched without regard to case, but the queue, the view and the log keep
    // the spelling of the request. A name that is not in the playlist changes nothing and returns
    // false.
    AddSong("Song.MID", "", "", 10);
    EXPECT_TRUE(bridge.Queue("song.mid", true, true));
    EXPECT_FALSE(bridge.Queue("other.mid", true, true));
    EXPECT_EQ(queue.GetNames(), std::vector<std::string>{"song.mid"});
    EXPECT_EQ(queueView.lines, std::vector<std::string>{"song.mid"});
    EXPECT_TRUE(timers.IsRunning(CPlayScheduler::kQueueRefreshTimer));
    EXPECT_EQ(Batch(), "//set % $+ jg_queuetemp %jg_queuetemp $+ , song.mid\r\n");
}

// The name goes into the queue before the log line is tried. A false result therefore means either
// an unknown name or a failed log, and only the latter leaves the song queued.
TEST_F(MircBridge, QueueWithAFailingBatchKeepsTheNameQueued)
{
    AddSong("a.mid", "", "", 10);
    fs.failWrites = true;
    EXPECT_FALSE(bridge.Queue("a.mid", true, true));
    EXPECT_EQ(queue.GetCount(), 1);
    EXPECT_EQ(prompter.LastText(), "Queue(): Unable to open temp file for writing.");
}

TEST_F(MircBridge, QueueRepeatLogsOneLineForAllCopies)
{
    AddSong("my song.mid", "", "", 10);
    struct Case {
        std::string data;
        int queued;
        std::string log;
    };
    // The fields are a reply service, a count and a name, in which 0x7F stands for a blank so that
    // the name stays one word. A single copy is logged without a count. Zero, a negative count or
    // an unknown name queues and logs nothing. Counts too long for an int end at the same bound as
    // 5000.
    const Case cases[] = {
        {"x 3 my\x7Fsong.mid", 3,
         "//set % $+ jg_queuetemp %jg_queuetemp $+ , my song.mid (3 times)\r\n"},
        {"x 1 my\x7Fsong.mid", 1, "//set % $+ jg_queuetemp %jg_queuetemp $+ , my song.mid\r\n"},
        {"x 0 my\x7Fsong.mid", 0, "<none>"},
        {"x 2 absent.mid", 0, "<none>"},
        // Another user's count is bounded: the copies and the log line stop at the bound.
        {"x 5000 my\x7Fsong.mid", CMircBridge::kMaxQueueRepeat,
         "//set % $+ jg_queuetemp %jg_queuetemp $+ , my song.mid (" +
             std::to_string(CMircBridge::kMaxQueueRepeat) + " times)\r\n"},
        {"x 2000000000 my\x7Fsong.mid", CMircBridge::kMaxQueueRepeat,
         "//set % $+ jg_queuetemp %jg_queuetemp $+ , my song.mid (" +
             std::to_string(CMircBridge::kMaxQueueRepeat) + " times)\r\n"},
        {"x 99999999999999999999999 my\x7Fsong.mid", CMircBridge::kMaxQueueRepeat,
         "//set % $+ jg_queuetemp %jg_queuetemp $+ , my song.mid (" +
             std::to_string(CMircBridge::kMaxQueueRepeat) + " times)\r\n"},
        {"x -2000000000 my\x7Fsong.mid", 0, "<none>"},
    };
    for (const Case& c : cases) {
        // Both are emptied for each row, since the queue and the log would otherwise carry over.
        queue.Clear();
        fs.files.erase(kBatch);
        bridge.QueueRepeat(c.data);
        EXPECT_EQ(queue.GetCount(), c.queued) << c.data;
        EXPECT_EQ(Batch(), c.log) << c.data;
    }
}

TEST_F(MircBridge, QueueRepeatWithAFailingBatchReportsItsOwnName)
{
    AddSong("a.mid", "", "", 10);
    // Both copies are queued before the log fails, and the failure is reported once, not once for
    // each copy.
    fs.failWrites = true;
    bridge.QueueRepeat("x 2 a.mid");
    EXPECT_EQ(queue.GetCount(), 2);
    EXPECT_EQ(prompter.Texts(),
              std::vector<std::string>{"QueueRepeat(): Unable to open temp file for writing."});
}

TEST_F(MircBridge, QueueDoneClosesTheBatchAndHandsItToTheReplyService)
{
    AddSong("a.mid", "", "", 10);
    // The log line stays in the file until QueueDone adds the closing command to it. That command
    // has no line end and names the target window. The poke goes to the service passed in, not to
    // the one set in the fixture.
    bridge.Queue("a.mid", true, true);
    settings.TargetWindow = "#music";
    bridge.QueueDone("mIRC2");
    EXPECT_EQ(Batch(), "//set % $+ jg_queuetemp %jg_queuetemp $+ , a.mid\r\n//jg_queuedone #music");
    EXPECT_EQ(Sent(), std::vector<std::string>{"mIRC2|//jg_ddeevent /prog/jgt_out.tmp"});

    // Without a target window the closing command falls back to -a. No queue line came before it,
    // so it stands alone in the batch.
    settings.TargetWindow.clear();
    fs.files.erase(kBatch);
    bridge.QueueDone("mIRC");
    EXPECT_EQ(Batch(), "//jg_queuedone -a");
}

// Queue lines add up until the batch is handed over, and the next line then starts a new file.
// Appending to a batch already handed over would make mIRC run its old lines a second time.
TEST_F(MircBridge, TheFirstQueueLineAfterAHandOverStartsTheBatchAfresh)
{
    AddSong("a.mid", "", "", 10);
    AddSong("b.mid", "", "", 10);
    const std::string logA = "//set % $+ jg_queuetemp %jg_queuetemp $+ , a.mid\r\n";
    const std::string logB = "//set % $+ jg_queuetemp %jg_queuetemp $+ , b.mid\r\n";
    struct Case {
        const char* what;
        std::function<void()> after;
        std::string batch;
    };
    // Each row starts from a batch holding a.mid that has just been handed over. The last two show
    // that lines written after the fresh start do add up again.
    const Case cases[] = {
        {"queue", [&] { bridge.Queue("b.mid", true, true); }, logB},
        {"queueRepeat", [&] { bridge.QueueRepeat("x 2 b.mid"); },
         "//set % $+ jg_queuetemp %jg_queuetemp $+ , b.mid (2 times)\r\n"},
        {"queueDone again", [&] { bridge.QueueDone("mIRC"); }, "//jg_queuedone -a"},
        {"queue twice",
         [&] {
             bridge.Queue("a.mid", true, true);
             bridge.Queue("b.mid", true, true);
         },
         logA + logB},
        {"queue, then done",
         [&] {
             bridge.Queue("b.mid", true, true);
             bridge.QueueDone("mIRC");
         },
         logB + "//jg_queuedone -a"},
    };
    for (const Case& c : cases) {
        // This clears only what the previous row left. The batch handed over two lines below stays
        // on disk, so the row's own action has to replace it.
        fs.files.erase(kBatch);
        bridge.Queue("a.mid", true, true);
        bridge.QueueDone("mIRC");
        ASSERT_EQ(Batch(), logA + "//jg_queuedone -a") << c.what;
        c.after();
        EXPECT_EQ(Batch(), c.batch) << c.what;
    }
    // After an announcement (handed over too) the queue log starts afresh as well.
    bridge.AnnounceSong(CSongFile("a.mid", "", "", 10), 1000);
    bridge.Queue("b.mid", true, true);
    EXPECT_EQ(Batch(), logB);
}

// Without a written batch there is nothing for mIRC to read, so no poke may go out.
TEST_F(MircBridge, QueueDoneWithoutABatchSendsNothing)
{
    fs.failWrites = true;
    bridge.QueueDone("mIRC");
    EXPECT_EQ(prompter.LastText(), "QueueDone(): Unable to open temp file for writing.");
    EXPECT_TRUE(dde.pokes.empty());
}

TEST_F(MircBridge, AutoRequestAsksForMissingFilesOnly)
{
    settings.AutoRequest[0] = 1;
    settings.DirIncoming = "/incoming/";
    AddSong("have.mid", "", "", 10);
    fs.AddFile("/incoming/arrived.mid");
    ignore.Add("ignored.mid");
    struct Case {
        const char* name;
        bool asked;
    };
    // Only the first name passes each check. The others are in the playlist, already in the
    // incoming folder, on the ignore list, or of no known kind.
    const Case cases[] = {{"want.mid", true},
                          {"have.mid", false},
                          {"arrived.mid", false},
                          {"ignored.mid", false},
                          {"noise.wav", false}};
    for (const Case& c : cases) {
        dde.pokes.clear();
        // Ends the waiting time of the sound before, so that a row is decided by its own name and
        // not by the one handled just before it.
        bridge.OnSoundTimer();
        bridge.AutoRequestSound(std::string("mIRC bob ") + c.name);
        EXPECT_EQ(!dde.pokes.empty(), c.asked) << c.name;
    }
    bridge.OnSoundTimer();
    dde.pokes.clear();
    bridge.AutoRequestSound("mIRC bob want.mid");
    // The request goes to the user who played the sound, as a private message asking that same
    // nick for the file.
    EXPECT_EQ(Sent(), std::vector<std::string>{"mIRC|/.msg bob !bob want.mid " + C +
                                               "12(Jinglor Auto-Request)" + C});
}

TEST_F(MircBridge, AutoRequestIgnoresNamesWithAPath)
{
    settings.AutoRequest[0] = 1;
    settings.DirIncoming = "/incoming/";
    fs.AddFile("/prog/secret.mid");
    // Both kinds of slash are refused, and the outcome is the same whether the file exists or not.
    // The last sound name stays empty, so the refusal comes before the name is remembered.
    for (const char* name : {"../prog/secret.mid", "..\\prog\\secret.mid", "../prog/absent.mid"}) {
        bridge.AutoRequestSound(std::string("mIRC bob ") + name);
        EXPECT_TRUE(dde.pokes.empty()) << name;
        EXPECT_EQ(bridge.GetLastSoundName(), "") << name;
    }
}

TEST_F(MircBridge, AutoRequestNeedsAnIncomingDirectory)
{
    // DirIncoming is left empty: with no folder for a file to arrive in, none is asked for.
    settings.AutoRequest[0] = 1;
    bridge.AutoRequestSound("mIRC bob want.mid");
    EXPECT_TRUE(dde.pokes.empty());
}

TEST_F(MircBridge, SameSoundWithinFiveSecondsIsHandledOnce)
{
    settings.AutoRequest[0] = 1;
    settings.DirIncoming = "/incoming/";
    bridge.AutoRequestSound("mIRC bob tune.mid");
    // The name is compared without regard to case and the nick does not count, so the same sound
    // heard from several users leads to one request.
    bridge.AutoRequestSound("mIRC carol TUNE.MID");
    EXPECT_EQ(dde.pokes.size(), 1u);
    EXPECT_TRUE(timers.IsRunning(CMircBridge::kSoundTimer));
    // Calling the handler stands for the five seconds passing. It stops its own timer, and the
    // same name is then handled again.
    bridge.OnSoundTimer();
    EXPECT_FALSE(timers.IsRunning(CMircBridge::kSoundTimer));
    bridge.AutoRequestSound("mIRC bob tune.mid");
    EXPECT_EQ(dde.pokes.size(), 2u);

    // A file of no known kind is dropped before it can replace the remembered name.
    bridge.AutoRequestSound("mIRC bob noise.wav");
    EXPECT_EQ(bridge.GetLastSoundName(), "tune.mid");
}

TEST_F(MircBridge, RemoteControlPlaysWhenInactiveElseQueuesSilently)
{
    settings.RemoteControl = 1;
    AddSong("a.mid", "", "", 10);
    AddSong("b.mid", "", "", 10);
    // With the player inactive the sound is played at once. The second arrives while the first is
    // playing and goes to the queue instead.
    bridge.AutoRequestSound("mIRC bob a.mid");
    EXPECT_EQ(engine.plays, std::vector<std::string>{"a.mid"});
    ASSERT_EQ(scheduler.GetState(), EPlayerState::Playing);
    bridge.AutoRequestSound("mIRC bob b.mid");
    EXPECT_EQ(queue.GetNames(), std::vector<std::string>{"b.mid"});
    EXPECT_EQ(Batch(), "<none>");  // announced through the view, no log line
}

// ---- Options ----

TEST_F(MircBridge, SetOptionForms)
{
    // flag points to the setting a row should change, or is null when that setting is an array
    // element. kind then picks the check: 0 looks at Play[0], -2 at Broadcast[2], and the other
    // values at neither.
    struct Case {
        const char* data;
        int CJinglorSettings::*flag;
        int kind;
        int expected;
        bool synced;
    };
    // "noupdate" carries the change out but keeps the answering poke back. An option that is not
    // known changes nothing here and is still answered. Option names are matched without regard to
    // case, and the colour number is stored as given.
    const Case cases[] = {
        {"mIRC noupdate play midis 1", nullptr, 0, 1, false},
        {"mIRC show mp3s 0", nullptr, -2, 0, true},
        {"mIRC LocalDisplay 1", &CJinglorSettings::LocalDisplay, -1, 1, true},
        {"mIRC SHOWCOLOR 5", &CJinglorSettings::ColorBroadcast, -1, 5, true},
        {"mIRC bogus 1", nullptr, -3, 0, true},
    };
    for (const Case& c : cases) {
        // Both start opposite to what their row expects, so a command that did nothing would be
        // noticed.
        settings.Play[0] = 0;
        settings.Broadcast[2] = 1;
        dde.pokes.clear();
        bridge.SetOption(c.data);
        if (c.flag) {
            EXPECT_EQ(settings.*c.flag, c.expected) << c.data;
        }
        if (c.kind == 0) {
            EXPECT_EQ(settings.Play[0], c.expected) << c.data;
        }
        if (c.kind == -2) {
            EXPECT_EQ(settings.Broadcast[2], c.expected) << c.data;
        }
        EXPECT_EQ(!dde.pokes.empty(), c.synced) << c.data;
    }
}

TEST_F(MircBridge, PlayForAKindWithoutAPlayerIsRefusedButSynced)
{
    // MOD files need an outside player, and none is set yet. The option stays off and the user is
    // told why, but mIRC is still sent the state as it is now.
    settings.Play[1] = 0;
    bridge.SetOption("mIRC play mods 1");
    EXPECT_EQ(settings.Play[1], 0);
    ASSERT_EQ(prompter.prompts.size(), 1u);
    EXPECT_EQ(
        prompter.prompts[0].text,
        "ERROR: You must set up a MOD player in Jinglor before you can play files of this type.  "
        "Use the Options Dialog to do this.");
    EXPECT_TRUE(prompter.prompts[0].systemModal);
    EXPECT_EQ(Sent(), std::vector<std::string>{"mIRC|/jg_DDEevent /prog/jgt_out.tmp"});

    // With a path in place the same command is accepted.
    settings.Players[1] = "/usr/bin/xmp";
    bridge.SetOption("mIRC play mods 1");
    EXPECT_EQ(settings.Play[1], 1);
}

// The number says how many characters after the blank belong to the folder. "8 /files/x and more"
// keeps "/files/x" and then gains its separator, and 99 takes all there is. Zero or less clears
// the folder, while a number with no text after it leaves the old one alone.
TEST_F(MircBridge, SetDirIncomingTakesCountCharacters)
{
    struct Case {
        const char* data;
        const char* dir;
    };
    // The separator is added when missing, as the ini reader adds it.
    const Case cases[] = {{"8 /files/x and more", "/files/x/"},
                          {"99 /in/", "/in/"},
                          {"99 /in", "/in/"},
                          {"3 /in/", "/in/"},
                          {"7 C:\\in\\", "C:\\in\\"},
                          {"0 /in/", ""},
                          {"-4 /in", ""},
                          {"5", "keep"}};
    for (const Case& c : cases) {
        settings.DirIncoming = "keep";
        bridge.SetDirIncoming(c.data);
        EXPECT_EQ(settings.DirIncoming, c.dir) << c.data;
    }
    EXPECT_TRUE(dde.pokes.empty());
}

TEST_F(MircBridge, AnIncomingDirectorySentWithoutItsSeparatorFindsTheFilesInIt)
{
    settings.AutoRequest[0] = 1;
    fs.AddFile("/incoming/have.mid", "x");
    // "/incoming" is exactly nine characters. If the separator were not added, the lookup would
    // join the two into "/incominghave.mid", miss the file and ask for it again.
    bridge.SetDirIncoming("9 /incoming");
    bridge.AutoRequestSound("mIRC bob have.mid");
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(dde.pokes.empty()) << dde.pokes.front().data;
    bridge.AutoRequestSound("mIRC bob lack.mid");
    EXPECT_EQ(dde.pokes.size(), 1u);
}

// ---- Suggestions and information ----

TEST_F(MircBridge, AcceptedSuggestionKeepsTheOwnLength)
{
    AddSong("a.mid", "a.mid", "", 200);
    host.titles = true;
    prompter.answers.push_back(EPromptAnswer::Yes);
    bridge.AcceptSuggestion("mIRC2 bob a.mid \\ New Title \\ New Desc \\ 180");

    const CSongFile now = playlist.GetSong("a.mid");
    EXPECT_EQ(now.Title(), "New Title");
    EXPECT_EQ(now.Description(), "New Desc");
    EXPECT_EQ(now.length, 200);
    ASSERT_EQ(prompter.prompts.size(), 1u);
    EXPECT_EQ(prompter.prompts[0].text,
              "bob has sent you info about a.mid:\n\nYou have: a.mid -> 2.00 KB (03:20) <-\n"
              "bob suggests: New Title (New Desc) -> 2.00 KB (03:20) <-\n\nDo you wish to accept "
              "this info?");
    EXPECT_TRUE(prompter.prompts[0].systemModal);
    EXPECT_EQ(prompter.prompts[0].buttons, EPromptButtons::YesNo);
    EXPECT_EQ(host.raised, 1);
    // The list shows titles here, so a changed title means rebuilding it and selecting the song
    // again.
    EXPECT_EQ(host.reselected, std::vector<std::string>{"a.mid"});
    ASSERT_EQ(dde.pokes.size(), 2u);  // the attention line, then the thanks
    EXPECT_EQ(dde.pokes[0].service, "mIRC2");
    EXPECT_EQ(dde.pokes[1].data, "/.notice bob (Jinglor) Thanks for the update on a.mid!");
}

// Declining leaves the entry alone, and the sender is not told.
TEST_F(MircBridge, DeclinedSuggestionChangesAndSendsNothingMore)
{
    AddSong("a.mid", "Mine", "", 200);
    prompter.answers.push_back(EPromptAnswer::No);
    bridge.AcceptSuggestion("mIRC2 bob a.mid \\ Theirs \\ \\ 180");
    EXPECT_EQ(playlist.GetSong("a.mid").Title(), "Mine");
    EXPECT_EQ(dde.pokes.size(), 1u);  // only the attention line
}

// There is no entry to compare with, so the user is not asked and only the sender hears of it.
TEST_F(MircBridge, SuggestionForAMissingFileIsANotice)
{
    bridge.AcceptSuggestion("mIRC2 bob zz.mid \\ T \\ D \\ 10");
    EXPECT_TRUE(prompter.prompts.empty());
    EXPECT_EQ(Sent(),
              std::vector<std::string>{"mIRC2|/.notice bob (Jinglor) I don't have zz.mid!"});
}

TEST_F(MircBridge, UserInfoRequestAnswersInTheAskersSpelling)
{
    AddSong("my song.mid", "Tune", "Me", -1);
    // The first name is the one looked up and the second is the asker's spelling, which goes back
    // in the reply so that the asker can match it. Words after the second name are ignored, and an
    // unknown length goes out as -1.
    bridge.AnswerUserInfoReq("mIRC2 bob my\x7Fsong.mid My\x7FSong.MID extra");
    bridge.AnswerUserInfoReq("mIRC2 bob none.mid none.mid");
    EXPECT_EQ(Sent(), (std::vector<std::string>{
                          "mIRC2|/.ctcpreply bob RU98_USERINFOREQ My Song.MID \\ Tune \\ Me \\ -1",
                          "mIRC2|/.notice bob (Jinglor) I don't have none.mid!"}));
}

// ---- Names that would split a command line ----

TEST_F(MircBridge, APokeNamingANickOrReplyServiceThatCouldSplitALineDoesNothing)
{
    // The setup makes sure that each poke would act if its names were accepted: automatic requests
    // and remote control are on, and a.mid is in the playlist. An unchanged state then shows that
    // the poke was refused before its first effect.
    AddSong("a.mid", "Mine", "", 200);
    settings.AutoRequest[0] = 1;
    settings.RemoteControl = 1;
    settings.DirIncoming = "/incoming/";
    AddSong("q.mid", "", "", 10);
    // Leaves a queued name and an open batch behind, so the comparisons below also catch a poke
    // that closes or extends the batch.
    bridge.Queue("q.mid", true, true);
    dde.pokes.clear();
    // If a suggestion did get through to a question, this answer would accept it and the title
    // check would fail.
    prompter.answers.push_back(EPromptAnswer::Yes);
    // Built from a count and a character, because a string literal would end at the NUL when
    // turned into a std::string.
    const std::string nul(1, '\0');
    struct Case {
        const char* what;
        std::function<void()> poke;
    };
    // A blank separates the words, so two blanks in a row make an empty nick. QueueDone takes the
    // service as its whole argument, and there a blank is refused as well.
    const Case cases[] = {
        {"sound, CR in nick", [&] { bridge.AutoRequestSound("mIRC bo\rb lack.mid"); }},
        {"sound, LF in nick", [&] { bridge.AutoRequestSound("mIRC bo\n#other lack.mid"); }},
        {"sound, NUL in nick", [&] { bridge.AutoRequestSound("mIRC bo" + nul + "b lack.mid"); }},
        {"sound, empty nick", [&] { bridge.AutoRequestSound("mIRC  lack.mid"); }},
        {"sound, LF in reply service", [&] { bridge.AutoRequestSound("mI\nRC bob lack.mid"); }},
        {"sound of an own file, CR in nick", [&] { bridge.AutoRequestSound("mIRC b\rob a.mid"); }},
        {"suggestion, LF in nick",
         [&] { bridge.AcceptSuggestion("mIRC2 bo\nb a.mid \\ T \\ D \\ 10"); }},
        {"suggestion, empty nick",
         [&] { bridge.AcceptSuggestion("mIRC2  a.mid \\ T \\ D \\ 10"); }},
        {"suggestion, CR in reply service",
         [&] { bridge.AcceptSuggestion("mI\rRC bob a.mid \\ T \\ D \\ 10"); }},
        {"suggestion of a missing file, CR in nick",
         [&] { bridge.AcceptSuggestion("mIRC2 b\rob zz.mid \\ T \\ D \\ 1"); }},
        {"info request, CR in nick", [&] { bridge.AnswerUserInfoReq("mIRC2 bo\rb a.mid a.mid"); }},
        {"info request, empty nick", [&] { bridge.AnswerUserInfoReq("mIRC2  a.mid a.mid"); }},
        {"info request, LF in reply service",
         [&] { bridge.AnswerUserInfoReq("mIRC\n2 bob a.mid a.mid"); }},
        {"option, CR in reply service", [&] { bridge.SetOption("mIRC\r play midis 0"); }},
        {"option, LF in reply service", [&] { bridge.SetOption("mI\nRC localdisplay 1"); }},
        {"queue done, blank in reply service", [&] { bridge.QueueDone("mIRC #x"); }},
        {"queue done, LF in reply service", [&] { bridge.QueueDone("mIRC\n/quit"); }},
    };
    for (const Case& c : cases) {
        // Taken again for each row, so a change is blamed on the poke that made it.
        const std::string batch = Batch();
        const CJinglorSettings before = settings;
        const std::vector<std::string> queued = queue.GetNames();
        c.poke();
        EXPECT_TRUE(dde.pokes.empty()) << c.what << ": " << dde.pokes.front().data;
        EXPECT_TRUE(prompter.prompts.empty()) << c.what;
        EXPECT_EQ(Batch(), batch) << c.what;
        EXPECT_EQ(queue.GetNames(), queued) << c.what;
        EXPECT_EQ(playlist.GetSong("a.mid").Title(), "Mine") << c.what;
        EXPECT_EQ(settings.Play[0], before.Play[0]) << c.what;
        EXPECT_EQ(settings.LocalDisplay, before.LocalDisplay) << c.what;
        // A refused sound must not be remembered, or it would hold up a proper one of the same
        // name for the next five seconds.
        EXPECT_EQ(bridge.GetLastSoundName(), "") << c.what;
        // Remote control would have started a.mid, so a player still inactive shows that the sound
        // of an own file was refused too.
        EXPECT_EQ(scheduler.GetState(), EPlayerState::Inactive) << c.what;
    }
    // The same pokes with clean names act.
    bridge.AutoRequestSound("mIRC bob lack.mid");
    // One request for the missing file and one information reply: the settings above were not what
    // kept the pokes silent.
    bridge.AnswerUserInfoReq("mIRC2 bob a.mid a.mid");
    EXPECT_EQ(dde.pokes.size(), 2u);
}

// ---- One suggestion box at a time ----

class MircBridgeSuggestions : public MircBridge {
protected:
    // Answers each question; while the first is open, `during` runs (other pokes arrive).
    void AskWith(std::function<void()> during)
    {
        // The prompter keeps this function after AskWith has returned, so during is captured by
        // copy. It runs before the answer is given, which is the time a real box would be open.
        prompter.onAsk = [this, during](const SPrompt&) {
            // Only the first question runs the callback. The held suggestions are asked through
            // the same hook and would otherwise send the whole batch again.
            if (++asked_ == 1 && during) during();
        };
    }
    int asked_ = 0;
};

TEST_F(MircBridgeSuggestions, OthersArrivingWhileOneIsAskedWaitAndAreAskedInTurn)
{
    // Fifteen songs: one for the open box, ten that may wait and four too many.
    for (int i = 0; i < 15; ++i) AddSong("s" + std::to_string(i) + ".mid", "", "", 100);
    AskWith([this] {
        // The box is open: fourteen more arrive, and one about a file the user lacks.
        for (int i = 1; i < 15; ++i)
            bridge.AcceptSuggestion("mIRC2 bob s" + std::to_string(i) + ".mid \\ T" +
                                    std::to_string(i) + " \\ D \\ 1");
        bridge.AcceptSuggestion("mIRC2 eve zz.mid \\ T \\ D \\ 1");
        // None of them opened a box of its own inside this one.
        EXPECT_EQ(prompter.prompts.size(), 1u);
        // The notice for zz.mid takes no place among those waiting, and the surplus suggestions do
        // not push out earlier ones.
        EXPECT_EQ(bridge.WaitingSuggestions(), CMircBridge::kMaxWaitingSuggestions);
    });
    // The bound is inclusive because the first question needs an answer besides those that were
    // held.
    for (std::size_t i = 0; i <= CMircBridge::kMaxWaitingSuggestions; ++i)
        prompter.answers.push_back(EPromptAnswer::Yes);
    // This one call returns only after the held suggestions have been worked off too, so the
    // results can be checked right below it.
    bridge.AcceptSuggestion("mIRC2 bob s0.mid \\ T0 \\ D \\ 1");

    // The first, then the ten held ones in order; the rest were dropped.
    ASSERT_EQ(prompter.prompts.size(), CMircBridge::kMaxWaitingSuggestions + 1);
    for (std::size_t i = 0; i < prompter.prompts.size(); ++i) {
        const std::string name = "s" + std::to_string(i) + ".mid";
        // Finding the text at position 0 pins the sender and the song at the start of the
        // question, and so the order in which they are asked.
        EXPECT_EQ(prompter.prompts[i].text.find("bob has sent you info about " + name + ":"), 0u)
            << i;
        EXPECT_EQ(playlist.GetSong(name).Title(), "T" + std::to_string(i));
    }
    // s11 to s14 came when ten were already waiting. They were not asked about, and their titles
    // must be untouched.
    for (int i = static_cast<int>(CMircBridge::kMaxWaitingSuggestions) + 1; i < 15; ++i)
        EXPECT_NE(playlist.GetSong("s" + std::to_string(i) + ".mid").Title(),
                  "T" + std::to_string(i))
            << i;
    EXPECT_EQ(bridge.WaitingSuggestions(), 0u);
    // The notice about the missing file went out at once, while the first box was open.
    const std::vector<std::string> sent = Sent();
    const auto notice =
        std::find(sent.begin(), sent.end(), "mIRC2|/.notice eve (Jinglor) I don't have zz.mid!");
    ASSERT_NE(notice, sent.end());
    const auto firstThanks = std::find(
        sent.begin(), sent.end(), "mIRC2|/.notice bob (Jinglor) Thanks for the update on s0.mid!");
    // The order of the pokes proves the timing: the thanks for s0.mid can only follow the answer
    // to the first box.
    EXPECT_LT(notice - sent.begin(), firstThanks - sent.begin());
}

TEST_F(MircBridgeSuggestions, AHeldSuggestionIsLookedAtAgainWhenItsTurnComes)
{
    AddSong("a.mid", "Mine", "", 100);
    AddSong("b.mid", "Mine", "", 100);
    AskWith([this] {
        // b.mid is in the playlist at this moment, so the suggestion is held and not answered with
        // a notice.
        bridge.AcceptSuggestion("mIRC2 bob b.mid \\ Theirs \\ D \\ 1");
        // While it waits, the user's own entry goes away.
        playlist.RemoveByName("b.mid");
    });
    // One answer is enough, since b.mid must not lead to a question. Its entry is gone when its
    // turn comes, and the sender gets the notice for a missing file instead.
    prompter.answers.push_back(EPromptAnswer::No);
    bridge.AcceptSuggestion("mIRC2 bob a.mid \\ Theirs \\ D \\ 1");
    EXPECT_EQ(prompter.prompts.size(), 1u);
    EXPECT_EQ(Sent().back(), "mIRC2|/.notice bob (Jinglor) I don't have b.mid!");
    // And once the queue is worked off, the next suggestion is asked at once again.
    AddSong("c.mid", "Mine", "", 100);
    // The queue must also be released after a held suggestion that ended without a question, or
    // this one would wait for good.
    prompter.answers.push_back(EPromptAnswer::Yes);
    bridge.AcceptSuggestion("mIRC2 bob c.mid \\ Theirs \\ D \\ 1");
    EXPECT_EQ(prompter.prompts.size(), 2u);
    EXPECT_EQ(playlist.GetSong("c.mid").Title(), "Theirs");
}

}  // namespace
