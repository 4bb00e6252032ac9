// CSplashWnd: the borderless start-up picture, closed by a click, a key or two seconds.
#include "ui/main/CSplashWnd.h"

#include "platform/IClock.h"
#include "ui/common/Icons.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>

CSplashWnd::CSplashWnd(ITimerService& timers, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      timers_(&timers)
{
    timers_->SetHandler([this](int id) { OnTimer(id); });

    setObjectName(QStringLiteral("splashWindow"));
    setWindowTitle(QStringLiteral("Jinglor 98"));
    setFocusPolicy(Qt::StrongFocus);
    // The picture sits one pixel in from the edge, as a frame.
    picture_ = new QLabel(this);
    picture_->setObjectName(QStringLiteral("splashPicture"));
    picture_->setAttribute(Qt::WA_TransparentForMouseEvents);
    picture_->setPixmap(GetSplashPixmap());
    picture_->setGeometry(1, 1, kSplashWidth, kSplashHeight);
    setFixedSize(kSplashWidth + 2, kSplashHeight + 2);
    setStyleSheet(QStringLiteral("#splashWindow { background: black; }"));
}

CSplashWnd::~CSplashWnd()
{
    timers_->KillTimer(kTimerId);
    timers_->SetHandler(nullptr);
}

void CSplashWnd::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
    raise();
    activateWindow();
    setFocus();
    timers_->SetTimer(kTimerId, kTimerMs);
}

void CSplashWnd::mousePressEvent(QMouseEvent* event)
{
    QDialog::mousePressEvent(event);
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) Finish();
}

void CSplashWnd::keyPressEvent(QKeyEvent* event)
{
    // Escape has already closed the window here; every other key closes it now.
    QDialog::keyPressEvent(event);
    Finish();
}

void CSplashWnd::OnTimer(int id)
{
    if (id != kTimerId) return;
    timers_->KillTimer(kTimerId);
    Finish();
}

void CSplashWnd::Finish()
{
    timers_->KillTimer(kTimerId);
    if (isVisible()) accept();
}
