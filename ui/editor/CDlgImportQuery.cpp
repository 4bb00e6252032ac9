// CDlgImportQuery: the three texts and the five answers.
#include "ui/editor/CDlgImportQuery.h"

#include "ui/common/MakeButton.h"
#include "ui/common/TextCodec.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// Asks what to do with one file's new information and keeps the reply in answer_. The four answer
// buttons go through Answered, which stores the reply and closes the dialog as accepted, so No and
// None also end with Accepted. A caller therefore has to read Answer(), not the dialog's result
// code, to learn the choice. Cancel and Escape reject the dialog and leave answer_ at its initial
// Cancel.
CDlgImportQuery::CDlgImportQuery(const std::string& filename, const std::string& have,
                                 const std::string& newInfo, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("importQueryDialog"));
    setWindowTitle(QStringLiteral("Import Query"));
    auto* text = new QLabel(QStringLiteral("While importing info into your playlist, Jinglor came "
                                           "across a file that already appears to have some info."),
                            this);
    text->setWordWrap(true);
    auto makeText = [this](const std::string& value, const char* name) {
        auto* label = new QLabel(ToQString(value), this);
        label->setObjectName(QString::fromLatin1(name));
        // A label otherwise guesses the format, and a title or file name containing something like
        // <b> could be drawn as markup instead of being shown as written.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        return label;
    };
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Filename: "), makeText(filename, "filename"));
    form->addRow(QStringLiteral("You have: "), makeText(have, "have"));
    form->addRow(QStringLiteral("New Info: "), makeText(newInfo, "newInfo"));

    struct SButton {
        const char* text;
        const char* name;
        EImportAnswer answer;
    };
    const SButton defs[] = {{"&Yes", "yesButton", EImportAnswer::Yes},
                            {"&No", "noButton", EImportAnswer::No},
                            {"&All", "allButton", EImportAnswer::All},
                            {"&None", "noneButton", EImportAnswer::None}};
    auto* buttons = new QHBoxLayout;
    for (const SButton& d : defs) {
        QPushButton* b = MakeButton(QString::fromLatin1(d.text), d.name, this);
        // Keeps a button from becoming the default merely by getting the focus, so No stays the
        // default throughout.
        b->setAutoDefault(false);
        b->setDefault(d.answer == EImportAnswer::No);
        // Copied for the lambda to capture by value, because defs is a local array that is gone by
        // the time a button is clicked.
        const EImportAnswer answer = d.answer;
        connect(b, &QPushButton::clicked, this, [this, answer] { Answered(answer); });
        buttons->addWidget(b);
    }
    QPushButton* cancel = MakeButton(QStringLiteral("&Cancel"), "cancelButton", this);
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addLayout(form);
    layout->addLayout(buttons);
    resize(520, sizeHint().height());
}

void CDlgImportQuery::Answered(EImportAnswer answer)
{
    // Set before accept(), which ends exec(), so the answer is in place for whatever runs when the
    // dialog finishes.
    answer_ = answer;
    accept();
}
