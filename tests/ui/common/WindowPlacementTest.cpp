// Where a frame goes on a screen before the window manager has said how big it is.
#include "ui/common/WindowPlacement.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowPlacementTest, FramePositionKeepsTheWholeFrameInsideTheRoom)
{
    const QRect room(0, 20, 1000, 700);  // a panel takes the top 20 pixels
    const QSize frame = QSize(kGuessedFrame.left() + kGuessedFrame.right(),
                              kGuessedFrame.top() + kGuessedFrame.bottom());
    struct SCase {
        const char* name;
        QSize size;
        QPoint wanted;
        QPoint expected;
    };
    const SCase cases[] = {
        {"fits where wanted", {400, 300}, {100, 100}, {100, 100}},
        {"above the screen", {400, 300}, {100, -50}, {100, 20}},
        {"past the right and bottom",
         {400, 300},
         {900, 600},
         {1000 - 400 - frame.width(), 720 - 300 - frame.height()}},
        {"left of the screen", {400, 300}, {-30, 100}, {0, 100}},
        // Taller than the screen: the title bar stays on it, the bottom edge goes.
        {"taller than the room", {400, 900}, {100, 0}, {100, 20}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FramePositionInside(c.size, QRect(c.wanted, c.size), room), c.expected);
    }
}

}  // namespace
