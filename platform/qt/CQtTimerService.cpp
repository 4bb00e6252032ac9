// CQtTimerService: numbered timers on the Qt event loop.
//
// Timers repeat, as a window's timers do; one-shot users kill theirs in the handler.
#include "platform/qt/CQtTimerService.h"

CQtTimerService::CQtTimerService(QObject* parent) : QObject(parent) {}

CQtTimerService::~CQtTimerService() = default;

void CQtTimerService::SetTimer(int id, int intervalMs)
{
    QTimer*& timer = timers_[id];
    if (!timer) {
        timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this, id] {
            if (handler_) handler_(id);
        });
    }
    timer->start(intervalMs);
}

void CQtTimerService::KillTimer(int id)
{
    auto it = timers_.find(id);
    if (it != timers_.end()) it->second->stop();
}

void CQtTimerService::SetHandler(std::function<void(int)> handler)
{
    handler_ = std::move(handler);
}

bool CQtTimerService::IsRunning(int id) const
{
    auto it = timers_.find(id);
    return it != timers_.end() && it->second->isActive();
}
