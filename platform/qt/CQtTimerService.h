// CQtTimerService: numbered timers on the Qt event loop.
#pragma once

#include "platform/IClock.h"

#include <QObject>
#include <QTimer>

#include <map>
#include <memory>

// Keeps one repeating QTimer for each id, made by the first SetTimer and reused after. KillTimer
// stops it without deleting it, and timeouts reach one shared handler with the id.
class CQtTimerService final : public QObject, public ITimerService {
    Q_OBJECT
public:
    explicit CQtTimerService(QObject* parent = nullptr);
    ~CQtTimerService() override;
    void SetTimer(int id, int intervalMs) override;
    void KillTimer(int id) override;
    void SetHandler(std::function<void(int)> handler) override;
    bool IsRunning(int id) const;

private:
    std::map<int, QTimer*> timers_;
    std::function<void(int)> handler_;
};
