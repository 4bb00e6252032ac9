// IClock, ITimerService: time as the core sees it, so tests can move it by hand.
#pragma once

#include <cstdint>
#include <functional>

class IClock {
public:
    virtual ~IClock() = default;
    // Calendar time in whole seconds since 1 January 1970.
    virtual std::int64_t Now() const = 0;
    // A monotonic millisecond count, for intervals shorter than a second.
    virtual std::int64_t NowMs() const = 0;
};

// Numbered timers in the manner of a window's SetTimer: setting an id that is already
// running restarts it. Callbacks arrive on the UI thread, never from inside SetTimer.
class ITimerService {
public:
    virtual ~ITimerService() = default;
    virtual void SetTimer(int id, int intervalMs) = 0;
    virtual void KillTimer(int id) = 0;
    // Every expiry of any timer goes to this one handler.
    virtual void SetHandler(std::function<void(int id)> handler) = 0;
};
