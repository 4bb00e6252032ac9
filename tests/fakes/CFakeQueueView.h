// CFakeQueueView: a Queue list box as plain lines, kept only by what the Queue tells it.
//
// It follows the Queue as the window's list model does, so a test that compares its lines
// with the Queue finds any change the Queue did not tell.
#pragma once

#include "library/CQueueList.h"
#include "library/IQueueListener.h"

#include <string>
#include <vector>

class CFakeQueueView final : public IQueueListener {
public:
    explicit CFakeQueueView(CQueueList& queue) : queue_(queue)
    {
        queue_.SetListener(this);
        lines = queue_.GetNames();
    }
    ~CFakeQueueView() override
    {
        if (queue_.GetListener() == this) queue_.SetListener(nullptr);
    }
    CFakeQueueView(const CFakeQueueView&) = delete;
    CFakeQueueView& operator=(const CFakeQueueView&) = delete;

    void OnQueueInserted(int first, int count) override
    {
        for (int i = first; i < first + count; ++i)
            lines.insert(lines.begin() + i, queue_.GetAt(i));
        ++changes;
    }
    void OnQueueRemoved(const std::vector<int>& positions) override
    {
        for (auto it = positions.rbegin(); it != positions.rend(); ++it)
            lines.erase(lines.begin() + *it);
        ++changes;
    }
    void OnQueueChanged(int first, int last) override
    {
        for (int i = first; i <= last; ++i) lines.at(static_cast<std::size_t>(i)) = queue_.GetAt(i);
        ++changes;
    }
    void OnQueueReset() override
    {
        lines = queue_.GetNames();
        ++changes;
    }

    std::vector<std::string> lines;
    int changes = 0;  // how often the lines changed

private:
    CQueueList& queue_;
};
