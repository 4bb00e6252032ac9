// Real player programs (xmp, mpg123, silent) started and asked to close as the engine does.
#include "platform/qt/CProcessControl.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// A four-channel module of silence: one position of an empty 64-row pattern.
QByteArray SilentModule()
{
    QByteArray mod(20, '\0');  // title
    mod.replace(0, 7, "silence");
    mod.append(QByteArray(31 * 30, '\0'));  // no samples
    mod.append(char(1));                    // song length
    mod.append(char(127));
    mod.append(QByteArray(128, '\0'));  // the position plays pattern 0
    mod.append("M.K.");
    mod.append(QByteArray(64 * 4 * 4, '\0'));  // pattern 0: all rows empty
    return mod;
}

// Silent MPEG-1 Layer III frames (128 kbit/s, 44.1 kHz): a header and empty side information.
QByteArray SilentMp3()
{
    QByteArray frame("\xFF\xFB\x90\x64", 4);
    frame.append(QByteArray(413, '\0'));
    return frame.repeated(100);
}

bool WaitUntilEnded(CProcessControl& control, long pid, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        control.Reap();
        if (!control.IsRunning(pid)) return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return false;
}

struct SPlayerCase {
    const char* program;
    // Options that play without a sound card and loop: a silent output races through a
    // song at once, so only looping keeps the player alive until it is asked to close.
    const char* options;
    const char* song;
    QByteArray (*bytes)();
};

const SPlayerCase kPlayers[] = {
    {"xmp", "-q -d null --loop", "quiet song.mod", SilentModule},
    {"mpg123", "-q -o test --loop -1", "quiet song.mp3", SilentMp3},
};

}  // namespace

TEST(RealPlayer, StopsWhenAskedToClose)
{
    int tried = 0;
    for (const SPlayerCase& c : kPlayers) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(c.program));
        if (path.isEmpty()) continue;
        ++tried;
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        // The player path users set is one program; the options go into a wrapper.
        const QString player = dir.filePath(QStringLiteral("player"));
        QFile script(player);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nexec " + path.toUtf8() + " " + c.options + " \"$1\"\n");
        script.close();
        ::chmod(player.toLocal8Bit().constData(), 0755);
        const QString song = dir.filePath(QString::fromLatin1(c.song));
        QFile file(song);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes());
        file.close();

        qunsetenv("DISPLAY");
        CProcessControl control;
        long error = -1;
        const long pid = control.Launch(player.toStdString(), song.toStdString(), error);
        ASSERT_GT(pid, 0) << c.program << " " << error;
        // Still playing a second later: it accepted the song.
        ASSERT_FALSE(WaitUntilEnded(control, pid, 1000)) << c.program << " ended by itself";
        control.RequestClose(pid);
        EXPECT_TRUE(WaitUntilEnded(control, pid, 10000)) << c.program << " did not stop when asked";
    }
    if (tried == 0) GTEST_SKIP() << "neither xmp nor mpg123 is installed";
}
