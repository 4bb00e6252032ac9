// MakeButton: a push button named after what it does, so tests and styles can find it.
#pragma once

#include <QPushButton>
#include <QString>

inline QPushButton* MakeButton(const QString& text, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}
