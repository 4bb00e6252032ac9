// CMciSequencer: the engine's command strings, error codes and completion notices.
#include "MidiBuilder.h"
#include "platform/sequencer/CMciSequencer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>

#include <sys/stat.h>

using namespace midi_builder;

namespace {

// Upper limit in milliseconds for waits that should end much sooner. Reaching it makes the check
// after the wait fail instead of hanging the test.
constexpr int kGenerousMs = 10000;

// The stream closes on return, so the file is complete before a test opens it.
void WriteBytes(const std::string& path, const TBytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A one-note song lasting `ms` milliseconds: 480 ticks a quarter of 480000 us, so a tick
// is one millisecond.
TBytes Song(std::uint32_t ms)
{
    CTrack t;
    // The end of track follows the note-off with a delta of 0, so `ms` is the exact length:
    // Song(300) ends at tick 300, which "status length" reports as 300.
    t.Tempo(0, 480000).Program(0, 0, 0).Note(0, 0x90, 60, 80).Note(ms, 0x80, 60, 0).End(0);
    return File(0, 480, {t});
}

// Gives each test its own folder and a silent sequencer, and collects the notices in order of
// arrival. A notice arrives only while the event loop runs, so a test sends commands, then calls
// WaitForNotices or Drain, then looks at notices_.
class MciSequencerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        mci_.SetNotifyHandler([this](EMciNotify n) { notices_.push_back(n); });
    }

    std::string Path(const char* name) const { return dir_.filePath(name).toStdString(); }

    // Adds the quotes but escapes nothing: a path that itself holds a double quote would end
    // early. Such names go through OpenFile instead.
    std::string Quoted(const std::string& path) const { return "\"" + path + "\""; }

    int Send(const std::string& command, std::string* answer = nullptr)
    {
        // 50 is the room for the answer and `true` says that a callback exists. Tests that need
        // another size or no callback call SendString themselves.
        return mci_.SendString(command, answer, 50, true);
    }

    // Runs the event loop until `count` notices arrived or the timeout passed.
    void WaitForNotices(std::size_t count, int timeoutMs = kGenerousMs)
    {
        QElapsedTimer timer;
        timer.start();
        // `count` is the total since notices_ was last empty, not the number of new ones. A
        // timeout is not reported here, so the caller must check notices_ afterwards.
        while (notices_.size() < count && timer.elapsed() < timeoutMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    // Runs the event loop for a while to see that nothing more arrives.
    void Drain(int ms)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    // Declared before mci_ and so destroyed after it: the song files outlive the sequencer that
    // may have them open.
    QTemporaryDir dir_;
    CMciSequencer mci_{CSequencerDevice::EOutput::Silent};
    std::vector<EMciNotify> notices_;
};

}  // namespace

TEST_F(MciSequencerTest, OpenMeasurePlayToTheSuccessfulNotice)
{
    const std::string path = Path("a song with spaces.mid");
    WriteBytes(path, Song(300));
    ASSERT_EQ(Send("open " + Quoted(path) + " alias sequencer wait"), 0);
    // Started before the play command, so the measured time cannot come out shorter than the
    // playing time.
    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(Send("play sequencer notify"), 0);
    EXPECT_EQ(Send("set sequencer time format milliseconds"), 0);
    std::string answer;
    ASSERT_EQ(Send("status sequencer length", &answer), 0);
    EXPECT_EQ(answer, "300");
    ASSERT_EQ(Send("status sequencer mode", &answer), 0);
    EXPECT_EQ(answer, "playing");
    // No event loop has run since the play command, so a notice seen here could only have come
    // from within a call.
    EXPECT_TRUE(notices_.empty()) << "a notice must never arrive inside SendString";

    WaitForNotices(1);
    ASSERT_EQ(notices_, std::vector<EMciNotify>{EMciNotify::Successful});
    // The song lasts 300 ms; the 10 ms less leave room for timer rounding.
    EXPECT_GE(clock.elapsed(), 290) << "the end came before the song's length";
    ASSERT_EQ(Send("status sequencer mode", &answer), 0);
    EXPECT_EQ(answer, "stopped");
    EXPECT_EQ(Send("stop sequencer"), 0);
    EXPECT_EQ(Send("close sequencer"), 0);
    Drain(50);
    // The song had already ended, so the stop and the close had no pending notify to abort and the
    // count stays at one.
    EXPECT_EQ(notices_.size(), 1u);
    // Closing forgets the alias, so asking for it afterwards fails like a name that was never
    // opened.
    EXPECT_EQ(Send("status sequencer length", &answer), CMciSequencer::kErrInvalidDeviceName);
}

TEST_F(MciSequencerTest, TriesTheAudioOutputAndStillEndsOnTime)
{
    // Where no sound card exists every audio driver fails and the device plays silently.
    CMciSequencer audio(CSequencerDevice::EOutput::Audio);
    // The fixture's handler belongs to mci_; this second sequencer needs its own handler and list.
    std::vector<EMciNotify> notices;
    audio.SetNotifyHandler([&](EMciNotify n) { notices.push_back(n); });
    const std::string path = Path("audio.mid");
    WriteBytes(path, Song(200));
    ASSERT_EQ(audio.SendString("open " + Quoted(path) + " alias sequencer wait", nullptr, 0, true),
              0);
    ASSERT_EQ(audio.SendString("play sequencer notify", nullptr, 0, true), 0);
    QElapsedTimer timer;
    timer.start();
    while (notices.empty() && timer.elapsed() < kGenerousMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(notices, std::vector<EMciNotify>{EMciNotify::Successful});
    EXPECT_EQ(audio.SendString("close sequencer", nullptr, 0, false), 0);
}

TEST_F(MciSequencerTest, StopAbortsAndNoLaterEndArrives)
{
    const std::string path = Path("stop.mid");
    WriteBytes(path, Song(200));
    ASSERT_EQ(Send("open " + Quoted(path) + " alias sequencer wait"), 0);
    ASSERT_EQ(Send("play sequencer notify"), 0);
    // Without a callback of its own the stop still aborts the notify that the play command left
    // pending.
    ASSERT_EQ(mci_.SendString("stop sequencer", nullptr, 0, false), 0);
    ASSERT_EQ(mci_.SendString("close sequencer", nullptr, 0, false), 0);
    EXPECT_TRUE(notices_.empty());
    // Twice the song's 200 ms: an end that was still scheduled would show up as a second notice.
    Drain(400);
    EXPECT_EQ(notices_, std::vector<EMciNotify>{EMciNotify::Aborted});
}

TEST_F(MciSequencerTest, ANewOpenOrPlaySupersedesAPendingNotify)
{
    const std::string first = Path("first.mid");
    const std::string second = Path("second.mid");
    // Five seconds, so that the first song cannot reach its end during the short waits below and
    // each notice must come from a later command.
    WriteBytes(first, Song(5000));
    WriteBytes(second, Song(100));
    ASSERT_EQ(Send("open " + Quoted(first) + " alias sequencer wait"), 0);
    ASSERT_EQ(Send("play sequencer notify"), 0);
    // The same alias again is refused and the song goes on.
    EXPECT_EQ(Send("open " + Quoted(second) + " alias sequencer wait"),
              CMciSequencer::kErrDuplicateAlias);
    // Playing the playing file again hands its notice over.
    ASSERT_EQ(Send("play sequencer notify"), 0);
    // Only the first play's notice has arrived; the second play's notify is now the pending one,
    // and opening the other file supersedes it in turn.
    WaitForNotices(1, 1000);
    EXPECT_EQ(notices_, std::vector<EMciNotify>{EMciNotify::Superseded});
    // Another file takes the synthesizer.
    ASSERT_EQ(Send("open " + Quoted(second) + " alias other wait"), 0);
    WaitForNotices(2, 1000);
    ASSERT_EQ(notices_.size(), 2u);
    EXPECT_EQ(notices_[1], EMciNotify::Superseded);
    std::string mode;
    // The first file lost the synthesizer but is still open: its alias answers, with "stopped"
    // instead of an invalid device name.
    ASSERT_EQ(Send("status sequencer mode", &mode), 0);
    EXPECT_EQ(mode, "stopped");
    ASSERT_EQ(Send("play other notify"), 0);
    WaitForNotices(3);
    ASSERT_EQ(notices_.size(), 3u);
    EXPECT_EQ(notices_[2], EMciNotify::Successful);
    // Two aliases are open at this point, and one command closes both.
    EXPECT_EQ(Send("close all"), 0);
}

TEST_F(MciSequencerTest, NoCallbackMeansNoNotice)
{
    const std::string path = Path("quiet.mid");
    WriteBytes(path, Song(50));
    ASSERT_EQ(Send("open " + Quoted(path) + " alias sequencer wait"), 0);
    ASSERT_EQ(mci_.SendString("play sequencer notify", nullptr, 0, false), 0);
    Drain(300);
    EXPECT_TRUE(notices_.empty());
    std::string mode;
    // Shows that the 50 ms song really ended during the wait. Otherwise the empty list could just
    // mean that it was still playing.
    ASSERT_EQ(Send("status sequencer mode", &mode), 0);
    EXPECT_EQ(mode, "stopped");
}

TEST_F(MciSequencerTest, OpenErrorsLeaveNothingOpen)
{
    const std::string text = Path("not midi.mid");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // first case reads it.
    std::ofstream(text) << "this is plain text, not a Standard MIDI File\n";
    struct Case {
        std::string command;
        int code;
    };
    // The first three fail because of the file: missing, not MIDI, a folder. The others fail
    // because of the command's wording, although the text file they name exists.
    const Case cases[] = {
        {"open " + Quoted(Path("missing file.mid")) + " alias sequencer wait",
         CMciSequencer::kErrFileNotFound},
        {"open " + Quoted(text) + " alias sequencer wait", CMciSequencer::kErrInvalidFile},
        {"open " + Quoted(dir_.path().toStdString()) + " alias sequencer wait",
         CMciSequencer::kErrInvalidFile},
        {"open \"" + text + " alias sequencer wait", CMciSequencer::kErrNoClosingQuote},
        {"open " + Quoted(text) + "x alias sequencer", CMciSequencer::kErrExtraCharacters},
        {"open " + Quoted(text) + " alias", CMciSequencer::kErrMissingParameter},
        {"open " + Quoted(text) + " bogus", CMciSequencer::kErrUnrecognizedKeyword},
        {"open", CMciSequencer::kErrFilenameRequired},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Send(c.command), c.code) << c.command;
        std::string answer;
        // A failed open must not leave its alias behind, or the next case would get a duplicate
        // alias error instead of its own code.
        EXPECT_EQ(Send("status sequencer length", &answer), CMciSequencer::kErrInvalidDeviceName)
            << c.command;
        EXPECT_EQ(Send("close sequencer"), CMciSequencer::kErrInvalidDeviceName) << c.command;
    }
    EXPECT_EQ(mci_.GetErrorString(CMciSequencer::kErrFileNotFound, 256),
              "The specified file cannot be found. Make sure the path and filename are correct.");
}

TEST_F(MciSequencerTest, CommandErrors)
{
    const std::string path = Path("x.mid");
    WriteBytes(path, Song(100));
    ASSERT_EQ(Send("OPEN " + Quoted(path) + " ALIAS Sequencer WAIT"), 0);  // words ignore case
    struct Case {
        const char* command;
        int code;
    };
    // All cases run against the one open file, and none of them may close it, since the length is
    // asked for again below. The last one differs in case from the alias given at the open, and
    // passes no place for the answer.
    const Case cases[] = {
        {"", CMciSequencer::kErrMissingCommandString},
        {"rewind sequencer", CMciSequencer::kErrUnrecognizedCommand},
        {"play", CMciSequencer::kErrInvalidDeviceName},
        {"play nosuchalias notify", CMciSequencer::kErrInvalidDeviceName},
        {"play sequencer wait", CMciSequencer::kErrUnsupportedFunction},
        {"play sequencer from 10", CMciSequencer::kErrUnrecognizedKeyword},
        {"status sequencer", CMciSequencer::kErrMissingParameter},
        {"status sequencer volume", CMciSequencer::kErrUnrecognizedKeyword},
        {"set sequencer time format frames", CMciSequencer::kErrBadTimeFormat},
        {"set sequencer door open", CMciSequencer::kErrUnrecognizedKeyword},
        {"set sequencer time format ms", 0},
        {"status SEQUENCER length", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Send(c.command), c.code) << c.command;

    std::string small;
    // The size counts a closing null character: "100" needs 4, so 3 is an overflow and 4 just
    // fits.
    EXPECT_EQ(mci_.SendString("status sequencer length", &small, 3, true),
              CMciSequencer::kErrParamOverflow);
    EXPECT_EQ(mci_.SendString("status sequencer length", &small, 4, true), 0);
    EXPECT_EQ(small, "100");
    // An error text that is too long is cut instead of refused: 12 leaves 11 characters and the
    // closing null, and 0 leaves nothing.
    EXPECT_EQ(mci_.GetErrorString(CMciSequencer::kErrDuplicateAlias, 12), "The specifi");
    EXPECT_EQ(mci_.GetErrorString(CMciSequencer::kErrDuplicateAlias, 0), "");
}

// File names that a command string cannot carry (a double quote, a line break) open when the
// path is handed over as it is, and play to their notice; a FIFO is refused, not waited on.
TEST_F(MciSequencerTest, OpenFileTakesAnyNameAsItIs)
{
    // The second name is the telling one: pasted between quotes into an open command, its own
    // quote would end the path and "alias other" would be read as words of the command.
    for (const char* name :
         {"say \"hi\".mid", "x\" alias other wait.mid", "two\nlines.mid", "plain.mid"}) {
        SCOPED_TRACE(name);
        // WaitForNotices counts from the start of the list, so a notice left from the previous
        // name would end the wait at once.
        notices_.clear();
        const std::string path = Path(name);
        WriteBytes(path, Song(50));
        ASSERT_EQ(mci_.OpenFile(path, "Sequencer", true), 0);
        std::string answer;
        ASSERT_EQ(Send("status sequencer length", &answer), 0);
        EXPECT_EQ(answer, "50");
        // Only the alias named was opened: no word of the name reached the command.
        EXPECT_EQ(Send("status other length", &answer), CMciSequencer::kErrInvalidDeviceName);
        ASSERT_EQ(Send("play sequencer notify"), 0);
        WaitForNotices(1);
        EXPECT_EQ(notices_, std::vector<EMciNotify>{EMciNotify::Successful});
        EXPECT_EQ(Send("close sequencer"), 0);
    }
    const std::string fifo = Path("pipe.mid");
    // Opening a FIFO for reading normally blocks until somebody writes to it. Nobody does here, so
    // an open that did not check the file type would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(mci_.OpenFile(fifo, "sequencer", true), CMciSequencer::kErrInvalidFile);
    EXPECT_EQ(mci_.OpenFile(Path("gone.mid"), "sequencer", true), CMciSequencer::kErrFileNotFound);
}

// An open audio driver renders silence all the while (and may hold the sound device): it is
// released a moment after the last file closes, and opened again by the next play. FluidSynth's
// "file" driver stands in for a sound server.
TEST_F(MciSequencerTest, AudioDriverIsReleasedAfterTheCloseAndReopenedToPlay)
{
    CMciSequencer audio(CSequencerDevice::EOutput::Audio);
    audio.Device().SetAudioDriver("file", Path("out.wav"));
    // Short enough for the 400 ms waits below to outlast it clearly.
    audio.SetReleaseAudioMs(100);
    const std::string path = Path("a.mid");
    WriteBytes(path, Song(50));
    // The second round shows that a released driver is opened again by the next play.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(audio.OpenFile(path, "sequencer", false), 0);
        ASSERT_EQ(audio.SendString("play sequencer", nullptr, 0, false), 0);
        // Asked only after the play command, since that is what opens the driver.
        if (!audio.HasAudio()) GTEST_SKIP() << "no FluidSynth file driver or soundfont";
        EXPECT_TRUE(audio.Device().IsAudioOpen());
        ASSERT_EQ(audio.SendString("close sequencer", nullptr, 0, false), 0);
        EXPECT_TRUE(audio.Device().IsAudioOpen()) << "a song that follows at once keeps it";
        Drain(400);
        EXPECT_FALSE(audio.Device().IsAudioOpen());
    }
    // A play that comes before the time is up keeps the driver open.
    ASSERT_EQ(audio.OpenFile(path, "sequencer", false), 0);
    ASSERT_EQ(audio.SendString("play sequencer", nullptr, 0, false), 0);
    ASSERT_EQ(audio.SendString("close sequencer", nullptr, 0, false), 0);
    ASSERT_EQ(audio.OpenFile(path, "sequencer", false), 0);
    ASSERT_EQ(audio.SendString("play sequencer", nullptr, 0, false), 0);
    Drain(400);
    // The 50 ms song is long over and the 100 ms have passed since the close, so it is the file
    // opened again that keeps the driver.
    EXPECT_TRUE(audio.Device().IsAudioOpen());
    EXPECT_EQ(audio.SendString("close sequencer", nullptr, 0, false), 0);
}
