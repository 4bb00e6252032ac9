// The splash window closes on a click, on a key, and when its two-second timer fires.
#include "ui/main/CSplashWnd.h"

#include "fakes/CFakeClock.h"
#include "platform/qt/CQtTimerService.h"

#include <QLabel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Time is faked here: the two seconds pass only when a test calls Fire(). The timers are declared
// before the window because the window is constructed with them.
class SplashWndTest : public ::testing::Test {
protected:
    SplashWndTest() : splash_(timers_)
    {
        splash_.show();
        // A constructor can't use the ASSERT_ macros, which return from the function, so a window
        // that never shows is recorded and the test goes on.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&splash_));
    }

    CFakeTimers timers_;
    CSplashWnd splash_;
};

TEST_F(SplashWndTest, OpensWithItsPictureAndTwoSecondTimer)
{
    EXPECT_TRUE(splash_.isVisible());
    EXPECT_TRUE(splash_.windowFlags() & Qt::FramelessWindowHint);
    // Checked first because the [] below would insert a zero entry for a missing id.
    ASSERT_EQ(timers_.running.count(CSplashWnd::kTimerId), 1u);
    EXPECT_EQ(CSplashWnd::kTimerId, 1353);
    EXPECT_EQ(timers_.running[CSplashWnd::kTimerId], 2000);
    const QLabel* picture = splash_.findChild<QLabel*>(QStringLiteral("splashPicture"));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->pixmap().size(), QSize(400, 250));
}

TEST_F(SplashWndTest, ClosesWhenTheTimerFires)
{
    ASSERT_TRUE(timers_.Fire(CSplashWnd::kTimerId));
    EXPECT_FALSE(splash_.isVisible());
    EXPECT_EQ(splash_.result(), QDialog::Accepted);
    // Closing must also stop the timer, or it would fire again at a closed window.
    EXPECT_FALSE(timers_.IsRunning(CSplashWnd::kTimerId));
}

// A timer with another id is fired through the same service, so the window has to compare ids
// before it closes.
TEST_F(SplashWndTest, OtherTimersLeaveItOpen)
{
    timers_.SetTimer(7, 10);
    ASSERT_TRUE(timers_.Fire(7));
    EXPECT_TRUE(splash_.isVisible());
}

TEST_F(SplashWndTest, ClosesOnALeftOrRightClick)
{
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        // The round before has closed the window, so it is shown again for the second button.
        splash_.show();
        ASSERT_TRUE(splash_.isVisible());
        // A press without a release is enough to close it.
        QTest::mousePress(&splash_, button, Qt::NoModifier, QPoint(50, 50));
        EXPECT_FALSE(splash_.isVisible()) << button;
        EXPECT_FALSE(timers_.IsRunning(CSplashWnd::kTimerId));
    }
}

TEST_F(SplashWndTest, ClickOnThePictureClosesItToo)
{
    QWidget* picture = splash_.findChild<QLabel*>(QStringLiteral("splashPicture"));
    ASSERT_NE(picture, nullptr);
    // QTest delivers the press straight to the window it is given, so the hit test is what shows
    // where a real click on the picture would land.
    QWidget* hit = splash_.childAt(QPoint(200, 120));
    // The picture lets clicks through to the window.
    EXPECT_TRUE(hit == nullptr || hit->testAttribute(Qt::WA_TransparentForMouseEvents));
    QTest::mousePress(&splash_, Qt::LeftButton, Qt::NoModifier, QPoint(200, 120));
    EXPECT_FALSE(splash_.isVisible());
}

TEST_F(SplashWndTest, MiddleButtonDoesNotCloseIt)
{
    QTest::mousePress(&splash_, Qt::MiddleButton, Qt::NoModifier, QPoint(50, 50));
    EXPECT_TRUE(splash_.isVisible());
    EXPECT_TRUE(timers_.IsRunning(CSplashWnd::kTimerId));
}

TEST_F(SplashWndTest, ClosesOnAnyKey)
{
    for (Qt::Key key : {Qt::Key_A, Qt::Key_Space, Qt::Key_Return, Qt::Key_Escape}) {
        splash_.show();
        ASSERT_TRUE(splash_.isVisible());
        QTest::keyClick(&splash_, key);
        // Visibility is all that is checked; the result code is left open for these keys, Escape
        // among them.
        EXPECT_FALSE(splash_.isVisible()) << key;
    }
}

TEST(SplashWndModalTest, ModalRunReturnsWhenTheTimerFires)
{
    CFakeTimers timers;
    CSplashWnd splash(timers);
    bool fired = false;
    // Fired from within exec()'s event loop, as the call below does not return until the window
    // closes.
    QTimer::singleShot(0, [&] { fired = timers.Fire(CSplashWnd::kTimerId); });
    splash.exec();
    EXPECT_TRUE(fired);
    EXPECT_FALSE(splash.isVisible());
}

TEST(SplashWndModalTest, OnTheProgramsQtTimersAKeyStillClosesItAtOnce)
{
    // The timers the program hands in run on the event loop; a key need not wait for them.
    CQtTimerService timers;
    CSplashWnd splash(timers);
    QTimer::singleShot(0, [&] { QTest::keyClick(&splash, Qt::Key_X); });
    QElapsedTimer elapsed;
    elapsed.start();
    splash.exec();
    // The window's own timer runs for 2000 ms, so a shorter time proves that the key ended the
    // loop.
    EXPECT_LT(elapsed.elapsed(), 2000);
    EXPECT_EQ(splash.result(), QDialog::Accepted);
}

}  // namespace
