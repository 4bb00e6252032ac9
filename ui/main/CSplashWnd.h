// CSplashWnd: the borderless start-up picture, closed by a click, a key or two seconds.
#pragma once

#include <QDialog>

class ITimerService;
class QLabel;

class CSplashWnd final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTimerId = 1353;
    static constexpr int kTimerMs = 2000;

    // `timers` drives the two-second close: timers of the splash's own, which it hands its
    // handler (tests hand in timers they fire themselves).
    explicit CSplashWnd(ITimerService& timers, QWidget* parent = nullptr);
    ~CSplashWnd() override;

protected:
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnTimer(int id);
    void Finish();

    ITimerService* timers_;
    QLabel* picture_;
};
