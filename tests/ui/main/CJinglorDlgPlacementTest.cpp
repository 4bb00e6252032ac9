// Where the main window opens: centred on the screen with its frame and title bar on it,
// under a real window manager (the frame script runs this under Xvfb and openbox) as offscreen.
#include "ui/main/CJinglorDlg.h"

#include "library/MediaKinds.h"
#include "mirc/CMircChannel.h"
#include "platform/posix/CPosixFileSystem.h"
#include "support/MainWindowFakes.h"
#include "support/TextFiles.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Under a window manager the frame comes some time after the window is shown.
bool Framed(QWidget& w)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return true;
    return QTest::qWaitFor([&w] { return w.frameGeometry() != w.geometry(); }, 3000);
}

TEST(CJinglorDlgPlacementTest, OpensCentredWithItsTitleBarOnTheScreen)
{
    QTemporaryDir temp;
    qputenv("JINGLOR_DDE_DIR", QByteArray(temp.path().toUtf8() + "/dde"));
    const std::string dir = temp.path().toStdString() + "/";
    WriteText(dir + "Jinglor.ini", "ShowSplash=0\r\n");
    CPosixFileSystem fs(GetFileType);
    CMircChannel mirc(SPlatform{&fs, nullptr});
    SMainWindowFakes fakes;
    std::unique_ptr<CJinglorDlg> dlg = fakes.MakeWindow(mirc, fs, dir);
    dlg->Start();
    dlg->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
    ASSERT_TRUE(Framed(*dlg));

    const QRect room = dlg->screen()->availableGeometry();
    const QRect frame = dlg->frameGeometry();
    const std::string where = std::to_string(frame.x()) + "," + std::to_string(frame.y()) + " " +
                              std::to_string(frame.width()) + "x" + std::to_string(frame.height()) +
                              " in " + std::to_string(room.width()) + "x" +
                              std::to_string(room.height());
    SCOPED_TRACE(where);
    // The title bar and the left edge always; the rest where the screen is big enough.
    EXPECT_GE(frame.top(), room.top());
    EXPECT_GE(frame.left(), room.left());
    const bool fitsAcross = frame.width() <= room.width();
    const bool fitsDown = frame.height() <= room.height();
    // Centred where it fits: as much room on one side as on the other, give or take the
    // difference between the guessed frame and the real one.
    if (fitsAcross) {
        EXPECT_LE(frame.right(), room.right());
        EXPECT_LE(std::abs((frame.left() - room.left()) - (room.right() - frame.right())), 40);
    }
    if (fitsDown) {
        EXPECT_LE(frame.bottom(), room.bottom());
        EXPECT_LE(std::abs((frame.top() - room.top()) - (room.bottom() - frame.bottom())), 40);
    }
}

}  // namespace
