// CSystemClock: the real calendar and monotonic clocks.
#include "platform/posix/CSystemClock.h"

#include <chrono>

// Reads two clocks: whole seconds since the Unix epoch, which follow changes to the system time,
// and monotonic milliseconds, meaningful only as differences.
std::int64_t CSystemClock::Now() const
{
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t CSystemClock::NowMs() const
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
