// A real player program (xmp, silent) started and asked to close as the engine does it.
#include "platform/qt/CProcessControl.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

#include <sys/stat.h>

namespace {

// A four-channel module of silence: one position of an empty 64-row pattern. Played with
// looping on, it never ends by itself.
QByteArray SilentModule()
{
    QByteArray mod(20, '\0');                 // title
    mod.replace(0, 7, "silence");
    mod.append(QByteArray(31 * 30, '\0'));     // no samples
    mod.append(char(1));                       // song length
    mod.append(char(127));
    mod.append(QByteArray(128, '\0'));         // the position plays pattern 0
    mod.append("M.K.");
    mod.append(QByteArray(64 * 4 * 4, '\0'));  // pattern 0: all rows empty
    return mod;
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

}  // namespace

TEST(RealPlayer, XmpStopsWhenAskedToClose)
{
    const QString xmp = QStandardPaths::findExecutable(QStringLiteral("xmp"));
    if (xmp.isEmpty()) GTEST_SKIP() << "xmp is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The player path users set is one program; this one plays without a sound card, and
    // loops, as the null output would otherwise race through the module at once.
    const QString player = dir.filePath(QStringLiteral("xmp-silent"));
    QFile script(player);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nexec " + xmp.toUtf8() + " -q -d null --loop \"$1\"\n");
    script.close();
    ::chmod(player.toLocal8Bit().constData(), 0755);
    const QString song = dir.filePath(QStringLiteral("quiet song.mod"));
    QFile module(song);
    ASSERT_TRUE(module.open(QIODevice::WriteOnly));
    module.write(SilentModule());
    module.close();

    qunsetenv("DISPLAY");
    CProcessControl control;
    long error = -1;
    const long pid = control.Launch(player.toStdString(), song.toStdString(), error);
    ASSERT_GT(pid, 0) << error;
    // Still playing a second later: it accepted the module and the looping.
    ASSERT_FALSE(WaitUntilEnded(control, pid, 1000)) << "xmp ended by itself";
    control.RequestClose(pid);
    EXPECT_TRUE(WaitUntilEnded(control, pid, 10000)) << "xmp did not stop when asked";
}
