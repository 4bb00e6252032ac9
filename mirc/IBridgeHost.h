// IBridgeHost: what the mIRC bridge asks of the main window beyond its data.
#pragma once

#include <string>

class IBridgeHost {
public:
    virtual ~IBridgeHost() = default;
    // The tree shows titles and info (ViewTitles).
    virtual bool ShowsTitles() const = 0;
    // Rebuilds the tree and selects `name` again, turning the filter off if it hides it.
    virtual void RebuildTreeAndSelect(const std::string& name) = 0;
    // Raises the main window above the others, so the user sees the question that follows.
    virtual void BringToForeground() = 0;
    // The main window's Clear Queue operation, with its question.
    virtual void ClearQueueAsking() = 0;
};
