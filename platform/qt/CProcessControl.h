// CProcessControl: external player processes: start without a shell, reap, ask to close.
#pragma once

#include "platform/IProcessControl.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <map>
#include <set>
#include <string>
#include <vector>

class CProcessControl final : public QObject, public IProcessControl {
    Q_OBJECT
public:
    // How many top-level windows one close request asks at most.
    static constexpr int kMaxWindows = 200;
    // A player still running this long after the close request is ended with SIGKILL.
    static constexpr int kKillAfterMs = 3000;
    // How long EndAll lets the players end by themselves.
    static constexpr int kEndAllGraceMs = 500;

    explicit CProcessControl(QObject* parent = nullptr);
    ~CProcessControl() override;

    long Launch(const std::string& program, const std::string& file, long& errorCode) override;
    int RequestClose(long pid) override;
    bool HasEnded(long pid) override;
    void EndAll() override;
    bool StartDetached(const std::string& program) override;

    // Collects children that have ended (also done every second by a timer).
    void Reap();
    // True while a process this object started has not been reaped.
    bool IsRunning(long pid) const { return children_.count(pid) != 0; }
    // Tests shorten the wait before SIGKILL.
    void SetKillAfterMs(int ms) { killAfterMs_ = ms; }

private:
    long Spawn(const std::vector<std::string>& argv, bool newSession, long& errorCode);
    // The process's top-level X11 windows, the first unbroken run from the top of the
    // stacking order; -1 when there is no display to ask.
    int CloseWindows(long pid);

    // Ends, for good, the process groups asked to close whose time is up.
    void KillOverdue(bool all);

    std::set<long> children_;
    std::set<long> detached_;  // started by StartDetached: not a player
    // Asked to close, not yet ended for good, with the time (ms since start) it is up. The
    // leader is not reaped meanwhile, so its group id cannot be given to another process.
    std::map<long, qint64> closing_;
    QTimer reaper_;
    QTimer killer_;
    QElapsedTimer clock_;
    int killAfterMs_ = kKillAfterMs;
};
