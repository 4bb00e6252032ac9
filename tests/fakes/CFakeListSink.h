// CFakeListSink: a list box / combo box that keeps its items in a vector.
#pragma once

#include "platform/IListSink.h"

#include <string>
#include <vector>

class CFakeListSink final : public IListBoxSink, public IComboBoxSink {
public:
    std::vector<std::string> items;
    int resets = 0;
    void ResetContent() override
    {
        items.clear();
        ++resets;
    }
    void AddString(const std::string& text) override { items.push_back(text); }
};
