// CQtPrompter: the prompter shown as Qt message boxes.
#pragma once

#include "platform/IPrompter.h"

class QWidget;

class CQtPrompter final : public IPrompter {
public:
    explicit CQtPrompter(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }
    EPromptAnswer Ask(const SPrompt& prompt) override;
    // The Import Query dialog arrives with the Playlist Editor; until then the question is
    // asked as a Yes/No/Cancel box with the same texts.
    EImportAnswer AskImport(const std::string& filename, const std::string& have,
                            const std::string& newInfo) override;

private:
    QWidget* parent_;
};
