// CSplashWnd: the borderless start-up picture, closed by a click, a key or two seconds.
#pragma once

#include <QDialog>

#include <memory>

class ITimerService;
class QLabel;

class CSplashWnd final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTimerId = 1353;
    static constexpr int kTimerMs = 2000;

    // `timers` drives the two-second close (tests hand in timers they fire themselves); with
    // none the window runs its own on the event loop.
    explicit CSplashWnd(QWidget* parent = nullptr, ITimerService* timers = nullptr);
    ~CSplashWnd() override;

    // Runs the splash window modally; returns when it has closed.
    static void ShowSplash(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnTimer(int id);
    void Finish();

    std::unique_ptr<ITimerService> ownTimers_;
    ITimerService* timers_;
    QLabel* picture_;
};
