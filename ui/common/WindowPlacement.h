// Placing a top-level window before its window manager has framed it.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// The frame is not known before the window manager has framed the window; this much is kept
// for the title bar and the borders.
inline constexpr QMargins kGuessedFrame(4, 30, 4, 4);

// Where the frame of a window of `size` goes so that frame and title bar are wholly inside
// `room`, as near `wanted` (the frame's wished-for place) as they fit.
QPoint FramePositionInside(QSize size, QRect wanted, QRect room);

// Centres `window` on its screen's free area, title bar on the screen, unless it was placed.
void PlaceCentredOnScreen(QWidget& window);
