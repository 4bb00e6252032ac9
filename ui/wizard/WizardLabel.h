// WizardLabel: a page's word-wrapped text, shown as plain text so that "<filename>" and the
// like are never taken for markup.
#pragma once

#include <QLabel>
#include <QString>

inline QLabel* WizardLabel(const QString& text, const char* name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}
