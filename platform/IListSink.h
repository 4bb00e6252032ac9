// IListBoxSink, IComboBoxSink: the list controls that the Fill operations write into.
//
// Item index in the control equals the index in the list that filled it. A fill of the whole
// list runs BeginFill, AddString for every item, EndFill: a control behind the sink may hold
// the items back until EndFill and show them in one go.
#pragma once

#include <string>

class IListBoxSink {
public:
    virtual ~IListBoxSink() = default;
    virtual void ResetContent() = 0;
    virtual void AddString(const std::string& text) = 0;
    // Empties the control for a fill; EndFill follows the last AddString of it.
    virtual void BeginFill() { ResetContent(); }
    virtual void EndFill() {}
};

class IComboBoxSink {
public:
    virtual ~IComboBoxSink() = default;
    virtual void ResetContent() = 0;
    virtual void AddString(const std::string& text) = 0;
};
