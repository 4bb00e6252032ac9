// IQueueListener: the one party told of every change of the Queue.
//
// Each change member of CQueueList ends in exactly one call here, after the Queue has
// changed, so a view over the Queue never needs its callers to tell it anything. A bulk edit
// (a ".cue" file, a selection) is one call, not one per entry.
#pragma once

#include <vector>

class IQueueListener {
public:
    virtual ~IQueueListener() = default;
    // `count` entries were inserted at `first`; those after them moved down by `count`.
    virtual void OnQueueInserted(int first, int count) = 0;
    // The entries at `positions` (ascending, as they stood before) were removed.
    virtual void OnQueueRemoved(const std::vector<int>& positions) = 0;
    // Positions `first` to `last` hold other entries now; the count did not change.
    virtual void OnQueueChanged(int first, int last) = 0;
    // Anything may have changed: read the Queue afresh.
    virtual void OnQueueReset() = 0;
};
