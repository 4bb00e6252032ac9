// CProcessControl: arguments without a shell, process groups, reaping, close requests.
#include "platform/qt/CProcessControl.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const std::string kFakePlayer = JINGLOR_BIN_DIR "/tests/fake_player";

QStringList ReadLog(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

// Runs the event loop until the log holds `line` or ten seconds passed.
bool WaitForLine(const QString& log, const QString& line)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 10000) {
        if (ReadLog(log).contains(line)) return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return false;
}

bool WaitUntilReaped(CProcessControl& control, long pid)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 10000) {
        control.Reap();
        if (!control.IsRunning(pid)) return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return false;
}

class ProcessControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QFileInfo(QString::fromStdString(kFakePlayer)).isExecutable());
        log_ = dir_.filePath("player.log");
        qputenv("FAKE_PLAYER_LOG", log_.toUtf8());
        savedDisplay_ = qgetenv("DISPLAY");
    }
    void TearDown() override
    {
        if (savedDisplay_.isEmpty()) qunsetenv("DISPLAY");
        else qputenv("DISPLAY", savedDisplay_);
        qunsetenv("FAKE_PLAYER_WINDOWS");
        qunsetenv("FAKE_PLAYER_EXIT");
    }

    QTemporaryDir dir_;
    QString log_;
    QByteArray savedDisplay_;
    CProcessControl control_;
};

}  // namespace

TEST_F(ProcessControlTest, PassesThePathAsOneArgumentAndClosesWithSigterm)
{
    qunsetenv("DISPLAY");
    const std::string file = dir_.filePath("my song; $(rm -rf x) 'q'.mp3").toStdString();
    long error = -1;
    const long pid = control_.Launch(kFakePlayer, file, error);
    ASSERT_GT(pid, 0);
    EXPECT_EQ(error, 0);
    ASSERT_TRUE(WaitForLine(log_, "ready"));
    EXPECT_EQ(::getpgid(pid_t(pid)), pid_t(pid)) << "the player leads its own process group";
    EXPECT_EQ(ReadLog(log_), (QStringList{QString::fromStdString("arg " + file), "ready"}));

    EXPECT_EQ(control_.RequestClose(pid), 0);
    EXPECT_TRUE(WaitForLine(log_, "close SIGTERM"));
    EXPECT_TRUE(WaitUntilReaped(control_, pid)) << "the ended player is left a zombie";
    // A reaped pid may be reused by anybody: no signal goes there any more.
    EXPECT_EQ(control_.RequestClose(pid), 0);
    EXPECT_EQ(control_.RequestClose(-1), 0);
}

TEST_F(ProcessControlTest, StartFailureGivesTheErrno)
{
    long error = 0;
    EXPECT_EQ(control_.Launch(dir_.filePath("no such player").toStdString(), "x.mp3", error), -1);
    EXPECT_EQ(error, ENOENT);
    EXPECT_FALSE(control_.StartDetached("jinglor-no-such-program-anywhere"));
    EXPECT_FALSE(control_.StartDetached(""));
}

TEST_F(ProcessControlTest, StartDetachedRunsAProgramFromThePath)
{
    EXPECT_TRUE(control_.StartDetached("true"));
}

// The window path needs an X server: one Xvfb for this test, if the machine has it.
TEST_F(ProcessControlTest, AsksEachTopLevelWindowToClose)
{
#ifndef JINGLOR_HAVE_X11
    GTEST_SKIP() << "built without X11";
#else
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    if (xvfb.isEmpty()) GTEST_SKIP() << "no Xvfb";
    const int number = 90 + int(::getpid() % 400);
    QProcess server;
    server.start(xvfb, {QString(":%1").arg(number), "-nolock", "-nolisten", "tcp", "-screen", "0",
                        "640x480x24"});
    ASSERT_TRUE(server.waitForStarted());
    const QString socket = QString("/tmp/.X11-unix/X%1").arg(number);
    QElapsedTimer timer;
    timer.start();
    while (!QFileInfo::exists(socket) && timer.elapsed() < 10000) QThread::msleep(20);
    ASSERT_TRUE(QFileInfo::exists(socket));
    qputenv("DISPLAY", QString(":%1").arg(number).toUtf8());
    qputenv("FAKE_PLAYER_WINDOWS", "3");

    long error = 0;
    const long pid = control_.Launch(kFakePlayer, "song.mp3", error);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(WaitForLine(log_, "ready"));
    EXPECT_EQ(control_.RequestClose(pid), 3);
    EXPECT_TRUE(WaitUntilReaped(control_, pid));
    EXPECT_EQ(ReadLog(log_).count("close WM_DELETE_WINDOW"), 3);
    EXPECT_FALSE(ReadLog(log_).contains("close SIGTERM"));

    server.terminate();
    server.waitForFinished();
#endif
}

// A player that ignores the close request (here a shell, and the player it started, that
// both ignore SIGTERM) is ended with its whole process group a few seconds later.
TEST_F(ProcessControlTest, PlayerIgnoringTheCloseRequestIsKilledWithItsGroup)
{
    qunsetenv("DISPLAY");
    control_.SetKillAfterMs(500);
    const QString script = dir_.filePath("stubborn.sh");
    const QString childPidFile = dir_.filePath("child.pid");
    {
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("trap '' TERM\nsleep 60 &\necho $! > '%1'\necho ready >> '%2'\n"
                               "while :; do sleep 1; done\n")
                    .arg(childPidFile, log_)
                    .toUtf8());
    }
    long error = 0;
    const long pid = control_.Launch("/bin/sh", script.toStdString(), error);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(WaitForLine(log_, "ready"));
    const pid_t child = pid_t(ReadLog(childPidFile).value(0).toLong());
    ASSERT_GT(child, 0);
    EXPECT_EQ(::getpgid(child), pid_t(pid));

    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(control_.RequestClose(pid), 0);
    // Still there after the request (it is ignored)...
    QThread::msleep(200);
    control_.Reap();
    EXPECT_TRUE(control_.IsRunning(pid));
    // ...and gone, with the player it started, once the time is up.
    EXPECT_TRUE(WaitUntilReaped(control_, pid));
    EXPECT_GE(timer.elapsed(), 450);
    QElapsedTimer gone;
    gone.start();
    // The orphaned child is reaped by whoever adopted it; until then it is a zombie.
    auto alive = [child] {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(child));
        if (!stat.open(QIODevice::ReadOnly)) return false;
        const QByteArray text = stat.readAll();
        const int close = text.lastIndexOf(')');
        return close >= 0 && text.mid(close + 2, 1) != "Z";
    };
    while (alive() && gone.elapsed() < 5000) QThread::msleep(20);
    EXPECT_FALSE(alive()) << "the player's own child plays on";
}

// A player that obeys is not waited for, and its group is not signalled after it is gone.
TEST_F(ProcessControlTest, PlayerThatClosesIsReapedAtOnce)
{
    qunsetenv("DISPLAY");
    long error = 0;
    const long pid = control_.Launch(kFakePlayer, "a.mp3", error);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(WaitForLine(log_, "ready"));
    QElapsedTimer timer;
    timer.start();
    control_.RequestClose(pid);
    EXPECT_TRUE(WaitUntilReaped(control_, pid));
    EXPECT_LT(timer.elapsed(), CProcessControl::kKillAfterMs);
}

// A player that exits by itself (the end of its song, a file it cannot play, a crash) is seen
// to have ended without anybody asking it to close, and only then.
TEST_F(ProcessControlTest, PlayerThatExitsByItselfHasEnded)
{
    qunsetenv("DISPLAY");
    struct SCase {
        const char* exit;  // FAKE_PLAYER_EXIT: after how many ms, with which status
        const char* line;  // what the player logs as it goes
    };
    const SCase cases[] = {
        {"0 0", "exit 0"}, {"0 1", "exit 1"}, {"300 0", "exit 0"}, {"100 -9", "exit -9"}};
    for (const SCase& c : cases) {
        QFile::remove(log_);
        qputenv("FAKE_PLAYER_EXIT", c.exit);
        long error = 0;
        const long pid = control_.Launch(kFakePlayer, "a.mp3", error);
        ASSERT_GT(pid, 0) << c.exit;
        ASSERT_TRUE(WaitForLine(log_, c.line)) << c.exit;
        QElapsedTimer timer;
        timer.start();
        bool ended = false;
        while (!ended && timer.elapsed() < 10000) {
            ended = control_.HasEnded(pid);
            if (!ended) QThread::msleep(10);
        }
        EXPECT_TRUE(ended) << c.exit;
        EXPECT_FALSE(control_.IsRunning(pid)) << c.exit << ": left a zombie";
        // Gone for good: a close request sends nothing to a pid that may be reused.
        EXPECT_EQ(control_.RequestClose(pid), 0) << c.exit;
    }
    qunsetenv("FAKE_PLAYER_EXIT");
}

TEST_F(ProcessControlTest, RunningPlayerHasNotEndedUntilItCloses)
{
    qunsetenv("DISPLAY");
    qunsetenv("FAKE_PLAYER_EXIT");
    long error = 0;
    const long pid = control_.Launch(kFakePlayer, "a.mp3", error);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(WaitForLine(log_, "ready"));
    EXPECT_FALSE(control_.HasEnded(pid));
    control_.RequestClose(pid);
    ASSERT_TRUE(WaitUntilReaped(control_, pid));
    EXPECT_TRUE(control_.HasEnded(pid));
    // Nothing this object started.
    EXPECT_TRUE(control_.HasEnded(::getpid()));
}

// The program ends: a player that obeys goes within the grace, one that ignores SIGTERM (and
// one asked to close a moment ago) is ended for good when the grace is over, and a program
// started detached (the volume control) is left running.
TEST_F(ProcessControlTest, EndAllEndsEveryPlayerButNotWhatRunsDetached)
{
    qunsetenv("DISPLAY");
    const QString stubborn = dir_.filePath("stubborn.sh");
    const QString detached = dir_.filePath("mixer.sh");
    const QString mixerPid = dir_.filePath("mixer.pid");
    for (const QString& path : {stubborn, detached}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\ntrap '' TERM\necho $$ > '%1.pid'\n"
                               "echo ready >> '%2'\nwhile :; do sleep 0.05; done\n")
                    .arg(dir_.filePath(QFileInfo(path).baseName()), log_)
                    .toUtf8());
        f.close();
        ASSERT_TRUE(f.setPermissions(f.permissions() | QFileDevice::ExeOwner));
    }
    std::vector<long> started;
    // Whatever the test finds, nothing it started outlives it.
    struct SGuard {
        std::vector<long>& pids;
        QString mixerPid;
        ~SGuard()
        {
            for (long pid : pids) ::kill(-pid_t(pid), SIGKILL);
            const long mixer = ReadLog(mixerPid).value(0).toLong();
            if (mixer <= 0) return;
            ::kill(-pid_t(mixer), SIGKILL);
            ::waitpid(pid_t(mixer), nullptr, 0);
        }
    } guard{started, mixerPid};

    long error = 0;
    for (const std::string& file : {std::string("a.mp3"), std::string("b.mp3")})
        started.push_back(control_.Launch(kFakePlayer, file, error));
    started.push_back(control_.Launch("/bin/sh", stubborn.toStdString(), error));
    for (long pid : started) ASSERT_GT(pid, 0);
    ASSERT_TRUE(control_.StartDetached(detached.toStdString()));
    QElapsedTimer ready;
    ready.start();
    while (ReadLog(log_).count("ready") < 4 && ready.elapsed() < 10000) QThread::msleep(10);
    ASSERT_EQ(ReadLog(log_).count("ready"), 4);
    control_.RequestClose(started[1]);

    QElapsedTimer timer;
    timer.start();
    control_.EndAll();
    EXPECT_LT(timer.elapsed(), CProcessControl::kEndAllGraceMs + 1000);
    for (long pid : started) {
        EXPECT_FALSE(control_.IsRunning(pid)) << pid;
        EXPECT_NE(::kill(pid_t(pid), 0), 0) << pid << " still exists";
    }
    EXPECT_EQ(ReadLog(log_).count("close SIGTERM"), 2);
    // The detached program runs on in its own session.
    const long mixer = ReadLog(mixerPid).value(0).toLong();
    ASSERT_GT(mixer, 0);
    EXPECT_EQ(::kill(pid_t(mixer), 0), 0);
}
