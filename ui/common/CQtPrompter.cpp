// CQtPrompter: the prompter shown as Qt message boxes.
#include "ui/common/CQtPrompter.h"

#include "ui/common/TextCodec.h"
#include "ui/editor/CDlgImportQuery.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <cstdio>

namespace {

QMessageBox::Icon ToIcon(EPromptIcon icon)
{
    switch (icon) {
    case EPromptIcon::Error: return QMessageBox::Critical;
    case EPromptIcon::Warning: return QMessageBox::Warning;
    case EPromptIcon::Information: return QMessageBox::Information;
    case EPromptIcon::Question: return QMessageBox::Question;
    case EPromptIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton ToButton(EPromptAnswer a)
{
    switch (a) {
    case EPromptAnswer::Ok: return QMessageBox::Ok;
    case EPromptAnswer::Cancel: return QMessageBox::Cancel;
    case EPromptAnswer::Yes: return QMessageBox::Yes;
    case EPromptAnswer::No: return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

// A box opened while a dialog is running belongs over that dialog, not behind it.
QWidget* Owner(QWidget* parent)
{
    QWidget* modal = QApplication::activeModalWidget();
    return modal != nullptr ? modal : parent;
}

}  // namespace

EPromptAnswer CQtPrompter::Ask(const SPrompt& prompt)
{
    if (quiet_) {
        std::fprintf(stderr, "Jinglor: %s\n", prompt.text.c_str());
        return prompt.defaultAnswer;
    }
    QMessageBox box(ToIcon(prompt.icon), QStringLiteral("Jinglor"), ToQString(prompt.text),
                    QMessageBox::NoButton, Owner(parent_));
    switch (prompt.buttons) {
    case EPromptButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case EPromptButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case EPromptButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case EPromptButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    // Texts carry other users' nicknames and file names: never let Qt read them as markup.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(ToButton(prompt.defaultAnswer));
    if (prompt.systemModal) {
        box.setWindowModality(Qt::ApplicationModal);
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    }
    switch (box.exec()) {
    case QMessageBox::Yes: return EPromptAnswer::Yes;
    case QMessageBox::No: return EPromptAnswer::No;
    case QMessageBox::Cancel: return EPromptAnswer::Cancel;
    default: break;
    }
    // A box closed with Escape or its close button answers Cancel when it has one, else No/Ok.
    if (prompt.buttons == EPromptButtons::YesNo) return EPromptAnswer::No;
    return prompt.buttons == EPromptButtons::Ok ? EPromptAnswer::Ok : EPromptAnswer::Cancel;
}

EImportAnswer CQtPrompter::AskImport(const std::string& filename, const std::string& have,
                                     const std::string& newInfo)
{
    CDlgImportQuery query(filename, have, newInfo, Owner(parent_));
    query.exec();
    return query.Answer();
}
