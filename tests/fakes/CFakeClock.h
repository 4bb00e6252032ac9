// CFakeClock, CFakeTimers: time that a test advances, timers that a test fires.
#pragma once

#include "platform/IClock.h"

#include <functional>
#include <map>

class CFakeClock final : public IClock {
public:
    std::int64_t nowMs = 1000000000000;  // an arbitrary fixed start
    std::int64_t Now() const override { return nowMs / 1000; }
    std::int64_t NowMs() const override { return nowMs; }
    void Advance(std::int64_t ms) { nowMs += ms; }
};

class CFakeTimers final : public ITimerService {
public:
    std::map<int, int> running;  // id -> interval
    int setCount = 0;
    void SetTimer(int id, int intervalMs) override
    {
        running[id] = intervalMs;
        ++setCount;
    }
    void KillTimer(int id) override { running.erase(id); }
    void SetHandler(std::function<void(int)> handler) override { handler_ = std::move(handler); }
    bool IsRunning(int id) const { return running.count(id) != 0; }
    // Fires a timer as its expiry would; false when it is not running.
    bool Fire(int id)
    {
        if (!IsRunning(id) || !handler_) return false;
        handler_(id);
        return true;
    }

private:
    std::function<void(int)> handler_;
};
