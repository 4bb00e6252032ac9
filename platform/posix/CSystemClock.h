// CSystemClock: the real calendar and monotonic clocks.
#pragma once

#include "platform/IClock.h"

class CSystemClock final : public IClock {
public:
    std::int64_t Now() const override;
    std::int64_t NowMs() const override;
};
