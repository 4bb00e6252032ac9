// Helpers of the Options tests: running code on the next modal dialog, finding children.
#pragma once

#include <QApplication>
#include <QListWidget>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include "support/ModalDriver.h"

#include <gtest/gtest.h>

#include <functional>

template <typename T> T* Child(const QWidget* parent, const char* name)
{
    T* w = parent->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

inline QStringList Lines(const QListWidget* list)
{
    QStringList lines;
    for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
    return lines;
}
