// IListBoxSink, IComboBoxSink: the list controls that the Fill operations write into.
//
// Item index in the control equals the index in the list that filled it.
#pragma once

#include <string>

class IListBoxSink {
public:
    virtual ~IListBoxSink() = default;
    virtual void ResetContent() = 0;
    virtual void AddString(const std::string& text) = 0;
};

class IComboBoxSink {
public:
    virtual ~IComboBoxSink() = default;
    virtual void ResetContent() = 0;
    virtual void AddString(const std::string& text) = 0;
};
