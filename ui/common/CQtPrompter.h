// CQtPrompter: the prompter shown as Qt message boxes.
#pragma once

#include "platform/IPrompter.h"

class QWidget;

class CQtPrompter final : public IPrompter {
public:
    explicit CQtPrompter(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }
    // No more boxes: each text goes to standard error and the box's default answer is taken
    // (the program ends on a signal, with nobody there to answer).
    void SetQuiet(bool quiet) { quiet_ = quiet; }
    EPromptAnswer Ask(const SPrompt& prompt) override;
    // The Import Query dialog.
    EImportAnswer AskImport(const std::string& filename, const std::string& have,
                            const std::string& newInfo) override;

private:
    QWidget* parent_;
    bool quiet_ = false;
};
