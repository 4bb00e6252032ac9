// CWizListSink: a QListWidget behind the core's list-box sink, one row per line.
#pragma once

#include "platform/IListSink.h"
#include "ui/common/TextCodec.h"

#include <QListWidget>

class CWizListSink final : public IListBoxSink {
public:
    explicit CWizListSink(QListWidget* list) : list_(list) {}
    void ResetContent() override { list_->clear(); }
    void AddString(const std::string& text) override { list_->addItem(ToQString(text)); }

private:
    QListWidget* list_;
};
