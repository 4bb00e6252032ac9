#include "ui/common/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

QPoint FramePositionInside(QSize size, QRect wanted, QRect room)
{
    QRect target(wanted.topLeft(), size.grownBy(kGuessedFrame));
    if (target.right() > room.right()) target.moveRight(room.right());
    if (target.bottom() > room.bottom()) target.moveBottom(room.bottom());
    // The title bar wins over the bottom edge when the window is taller than the screen.
    if (target.left() < room.left()) target.moveLeft(room.left());
    if (target.top() < room.top()) target.moveTop(room.top());
    return target.topLeft();
}

void PlaceCentredOnScreen(QWidget& window)
{
    if (window.testAttribute(Qt::WA_Moved)) return;
    QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect room = screen->availableGeometry();
    QRect wanted(QPoint(), window.size().grownBy(kGuessedFrame));
    wanted.moveCenter(room.center());
    // QDialog's own centring guesses the frame from other windows and, before the first
    // window is framed, puts the title bar above the screen. move() places the frame of a
    // top-level window, title bar included, and keeps QDialog from placing it again.
    window.move(FramePositionInside(window.size(), wanted, room));
}
